// The app binary: reads the command line, sets up the engine's folders and preferences,
// starts the build order at index 0 and runs frames until the app quits or --frames ends.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Scenes.h"
#include "engine/storage/DataFolder.h"
#include "engine/host/Host.h"
#include "engine/host/HostServices.h"
#include "engine/device/Device.h"
#include "engine/base/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/scene/World.h"

namespace {

// The first variable that is set and not empty decides: HOME=/home/user gives
// /home/user/.local/share/GlobeLedger. With neither set the name is relative, so the data lands in
// the folder the app was started from.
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
    // Code 2 marks an argument, folder or file the run cannot use; main returns 1 when the host
    // will not open or the screenshot cannot be saved.
    return 2;
  }
  const app::Options& opt = *parsed.options;
  if (opt.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }

  const std::string dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
  // The root comes before the log and the preferences, whose paths are both built from
  // DataFolder::Path().
  if (!engine::DataFolder::SetRoot(dataDir)) {
    std::fprintf(stderr, "globeledger: cannot use the data folder '%s'\n", dataDir.c_str());
    return 2;
  }
  const std::string assets = opt.assetsDir.empty() ? GL_ASSETS_DIR : opt.assetsDir;
  if (!std::filesystem::is_directory(assets + "/Resources") || !std::filesystem::is_directory(assets + "/StreamingAssets")) {
    std::fprintf(stderr, "globeledger: '%s' holds no Resources/ and StreamingAssets/\n", assets.c_str());
    return 2;
  }
  // On a desktop the app shows a landscape 1280 x 720 screen unless the device settings
  // name another (a phone's 1080 x 1920, say).
  engine::Device::SetScreenSize(1280, 720);
  engine::Device::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  // Loaded over the defaults set above; in the other order they would overwrite the file's values.
  if (!opt.settingsFile.empty()) {
    if (std::string error = engine::Device::LoadSettings(opt.settingsFile); !error.empty()) {
      std::fprintf(stderr, "globeledger: %s\n", error.c_str());
      return 2;
    }
  }
  engine::Debug::SetLogFile(engine::DataFolder::Path() + "/Player.log");
  engine::Resources::SetRoot(assets + "/Resources");
  engine::StreamingAssets::SetRoot(assets + "/StreamingAssets");
  engine::Prefs::Open(engine::DataFolder::Path() + "/prefs.sqlite");

  engine::HostOptions host;
  host.backend = opt.headless ? engine::HostBackend::Headless : engine::HostBackend::Window;
  host.frames = opt.frames;
  host.screenshotFile = opt.screenshotFile;
  // The picture is the device's screen; a window shows a tall one scaled to fit a desktop.
  host.width = engine::Device::ScreenWidth();
  host.height = engine::Device::ScreenHeight();
  if (!opt.headless && host.height > 900) {
    // Width first, because it needs the unscaled height: 1080 x 1920 becomes 506 x 900, the
    // fraction dropped. A 720 high screen and a headless run keep their size.
    host.width = host.width * 900 / host.height;
    host.height = 900;
  }
  if (!engine::Host::Open(host)) {
    std::fprintf(stderr, "globeledger: cannot open the %s host%s\n", opt.headless ? "headless" : "window",
                 opt.headless ? "" : " (no display? try --headless)");
    return 1;
  }
  // From here on an early return has to undo what is already open, services before host.
  if (std::string error = engine::HostServices::Install(opt.inputFile); !error.empty()) {
    std::fprintf(stderr, "globeledger: %s\n", error.c_str());
    engine::Host::Close();
    return 2;
  }
  // Switched on before the first frame, so there is a picture to save after the loop.
  if (!opt.screenshotFile.empty()) engine::Host::SetCaptureFrames(true);

  // Registered before the name check and the load, which both look in the build order.
  app::RegisterScenes();
  if (!opt.scene.empty() && !engine::SceneManager::HasScene(opt.scene)) {
    std::string names;
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i)
      names += (i ? ", " : "") + engine::SceneManager::SceneNameAt(i);
    std::fprintf(stderr, "globeledger: --scene: no scene '%s' in the build order (%s)\n", opt.scene.c_str(),
                 names.c_str());
    engine::HostServices::Uninstall();
    engine::Host::Close();
    return 2;
  }
  if (opt.scene.empty())
    engine::SceneManager::LoadScene(0);
  else
    engine::SceneManager::LoadScene(opt.scene);
  // A negative limit means none. The count is tested before Frame() runs, so --frames 3 stops
  // after three and 0 runs none.
  while ((opt.frames < 0 || engine::Host::framesRun() < opt.frames) && engine::Host::Frame()) {
  }
  int exitCode = engine::Application::IsQuitRequested() ? engine::Application::QuitExitCode() : 0;
  // The picture is tried even after a failing run, but its own failure sets the code to 1 only
  // when that is still 0.
  if (!opt.screenshotFile.empty() && !engine::Host::SaveScreenshot(opt.screenshotFile) && exitCode == 0) exitCode = 1;
  // The world ends while the services and the host it ran on are still open, the reverse of the
  // order of starting.
  engine::World::Quit();
  engine::HostServices::Uninstall();
  engine::Host::Close();
  // A run that ends in an error (a broken configuration file) stores nothing.
  if (exitCode == 0) engine::Prefs::Close();
  return exitCode;
}
