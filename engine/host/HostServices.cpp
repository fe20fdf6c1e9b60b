#include "engine/host/HostServices.h"

#include <SDL.h>

#include <memory>

#include "engine/media/Audio.h"
#include "engine/media/Gallery.h"
#include "engine/device/AnalyticsNatives.h"
#include "engine/device/Device.h"
#include "engine/device/NativePlugins.h"
#include "engine/storage/DataFolder.h"
#include "engine/host/EventsNatives.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiImGui.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/base/Log.h"
#include "engine/device/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/time/Time.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

struct Services {
  GuiImGui imgui;
  std::unique_ptr<GuiInputSink> guiSink;
  std::unique_ptr<ScriptedInput> script;
};
std::unique_ptr<Services> gServices;

// The analytics plug-in as the device settings describe it: installed or missing, and
// where its calls are recorded.
void RegisterAnalyticsPlugin() {
  const AnalyticsPluginSettings& settings = Device::AnalyticsPlugin();
  if (settings.absent) {
    NativeRegistry::Unregister(kAnalyticsJavaClass);
    return;
  }
  std::string record;
  if (!settings.record.empty()) {
    if (auto path = DataFolder::Resolve(settings.record)) record = *path;
    else Debug::LogWarning("HostServices: the analytics calls are not recorded: no data-folder file " + settings.record);
  }
  RegisterAnalyticsNatives(record);
}

constexpr const char* kScriptSystem = "HostServices.InputScript";
constexpr const char* kImGuiSystem = "HostServices.ImGuiFrame";

}  // namespace

std::string HostServices::Install(const std::string& inputScriptFile) {
  Uninstall();
  std::vector<InputScriptEvent> script;
  if (!inputScriptFile.empty()) {
    auto parsed = InputScript::LoadFile(inputScriptFile);
    if (!parsed.ok()) return parsed.error;
    script = std::move(parsed.events);
  }
  gServices = std::make_unique<Services>();
  Services& s = *gServices;

  const bool window = Host::backend() == HostBackend::Window;
  if (Host::renderer() && s.imgui.Init(Host::window(), Host::renderer()->sdl())) {
    Gui::Install(s.imgui);
    // Every event reaches the engine's input too: which presses are the GUI's is decided
    // there, once, for the window, the input script and tests alike.
    Host::SetEventHook([](const SDL_Event& e) {
      if (gServices) gServices->imgui.ProcessEvent(e);
      return false;
    });
    World::AddSystem(World::Phase::FrameStart, kImGuiSystem, [] {
      if (gServices) gServices->imgui.NewFrame();
    });
    Host::SetDrawHook([](Renderer&) {
      if (gServices) gServices->imgui.Render();
    });
  }
  if (window) {
    Gallery::SetPickMode(Gallery::PickMode::Chooser);
    Audio::OpenDevice();  // logs its own warning when there is no device
  }
  RegisterImagePickerNatives();
  RegisterAnalyticsPlugin();
  RegisterEventsNatives();

  if (!script.empty()) {
    s.guiSink = std::make_unique<GuiInputSink>([] { return static_cast<float>(Screen::height()); });
    s.script = std::make_unique<ScriptedInput>(std::move(script), s.guiSink.get());
    // Before the host reads Input, so what is due at frame N shows in frame N.
    World::AddSystemBefore(World::Phase::FrameStart, "host.input", kScriptSystem, [] {
      if (gServices && gServices->script) gServices->script->DeliverFrame(Time::frameCount());
    });
  }
  return {};
}

void HostServices::Uninstall() {
  if (!gServices) return;
  World::RemoveSystem(kScriptSystem);
  World::RemoveSystem(kImGuiSystem);
  Host::SetEventHook(nullptr);
  Host::SetDrawHook(nullptr);
  if (Gui::Backend() == &gServices->imgui) Gui::Uninstall();
  gServices->imgui.Shutdown();
  gServices.reset();
}

}  // namespace engine
