// The app binary: reads the command line, sets up the engine's folders and preferences,
// opens the host (a window, or headless with --headless), starts the build order at index 0
// and runs frames until the app quits, the window closes or --frames ends; --input plays a
// script of input events, --screenshot writes the last frame.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScriptedInput.h"
#include "app/Scenes.h"
#include "engine/DataFolder.h"
#include "engine/Device.h"
#include "engine/Host.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/StreamingAssets.h"
#include "engine/World.h"

namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/GlobeLedger";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/GlobeLedger";
  return "GlobeLedger-data";
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::fprintf(stderr, "globeledger: %s\n%s", parsed.error.c_str(), app::UsageText());
    return 2;
  }
  const app::Options& opt = *parsed.options;
  if (opt.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }

  const std::string dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
  if (!engine::DataFolder::SetRoot(dataDir)) {
    std::fprintf(stderr, "globeledger: cannot use the data folder '%s'\n", dataDir.c_str());
    return 2;
  }
  const std::string assets = opt.assetsDir.empty() ? GL_ASSETS_DIR : opt.assetsDir;
  if (!std::filesystem::is_directory(assets + "/Resources") || !std::filesystem::is_directory(assets + "/StreamingAssets")) {
    std::fprintf(stderr, "globeledger: '%s' holds no Resources/ and StreamingAssets/\n", assets.c_str());
    return 2;
  }
  if (!opt.settingsFile.empty()) {
    if (std::string error = engine::Device::LoadSettings(opt.settingsFile); !error.empty()) {
      std::fprintf(stderr, "globeledger: %s\n", error.c_str());
      return 2;
    }
  }
  std::unique_ptr<app::ScriptedInput> script;
  if (!opt.inputFile.empty()) {
    engine::InputScript::ParseResult events = engine::InputScript::LoadFile(opt.inputFile);
    if (!events.ok()) {
      std::fprintf(stderr, "globeledger: %s\n", events.error.c_str());
      return 2;
    }
    script = std::make_unique<app::ScriptedInput>(std::move(events.events));
  }
  engine::Debug::SetLogFile(engine::DataFolder::Path() + "/Player.log");
  engine::Resources::SetRoot(assets + "/Resources");
  engine::StreamingAssets::SetRoot(assets + "/StreamingAssets");
  engine::PlayerPrefs::Open(engine::DataFolder::Path() + "/prefs.sqlite");

  engine::HostOptions host;
  host.backend = opt.headless ? engine::HostBackend::Headless : engine::HostBackend::Window;
  if (!engine::Host::Open(host)) {
    std::fprintf(stderr, "globeledger: the %s host could not start (see the log; --headless runs without a display)\n",
                 opt.headless ? "headless" : "window");
    return 1;
  }
  if (!opt.screenshotFile.empty()) engine::Host::SetCaptureFrames(true);

  app::RegisterScenes();
  engine::SceneManager::LoadScene(0);
  for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
    if (script) script->DeliverFrame();
    if (!engine::Host::Frame()) break;  // the window was closed
    if (engine::Application::IsQuitRequested()) break;
  }
  const bool shot = opt.screenshotFile.empty() || engine::Host::SaveScreenshot(opt.screenshotFile);
  engine::World::Quit();
  engine::Host::Close();
  // A run that ends in an error (a broken configuration file) stores nothing.
  int exitCode = engine::Application::IsQuitRequested() ? engine::Application::QuitExitCode() : 0;
  if (exitCode == 0) engine::PlayerPrefs::Close();
  if (exitCode == 0 && !shot) exitCode = 1;
  return exitCode;
}
