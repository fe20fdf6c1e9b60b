#include "engine/host/EventsNatives.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"
#include "engine/device/EventsPlugin.h"
#include "engine/gui/Gui.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr const char* kTickSystem = "EventsPlugin.Tick";
constexpr const char* kAdOverlay = "EventsPlugin.Ad";

// The record file of this registration; opened at its first line.
struct RecordFile {
  std::string name;
  std::unique_ptr<std::ofstream> out;
};
RecordFile& Rec() {
  static RecordFile r;
  return r;
}
GL_STATIC_RESET([] { Rec() = RecordFile(); });

void WriteRecordLine(const std::string& line) {
  const std::string& name = Device::EventsPlugin().record;
  if (name.empty()) return;
  RecordFile& r = Rec();
  if (r.name != name || !r.out) {
    r.name = name;
    r.out.reset();
    const auto path = DataFolder::Resolve(name);  // logs its own refusal
    if (!path) return;
    r.out = std::make_unique<std::ofstream>(*path, std::ios::trunc);
    if (!*r.out) {
      Debug::LogError("EventsPlugin: cannot write the record " + *path);
      return;
    }
  }
  if (*r.out) *r.out << line << '\n' << std::flush;
}

void DrawAdPanel() {
  const auto ad = EventsPlugin::AdShowing();
  if (!ad) return;
  const Vector2 screen = Gui::ScreenSize();
  const Rect all(0, 0, screen.x, screen.y);
  GUIStyle style = GUI::skin().box;
  style.fontSize = std::max(18, static_cast<int>(std::min(screen.x, screen.y) / 14));
  style.alignment = TextAnchor::MiddleCenter;
  const int seconds = static_cast<int>(std::ceil(ad->secondsLeft));
  // Two layers of the skin's see-through box: the ad hides the app as a phone's does.
  GUI::Box(all, GUIContent(), style);
  GUI::Box(all, GUIContent(ad->kind + " ad\n" + std::to_string(seconds) + " s"), style);
}

}  // namespace

void RegisterEventsNatives() {
  Rec() = RecordFile();
  EventsPlugin::Register({[] { return Time::frameCount(); }, [] { return Time::realTime(); }, WriteRecordLine});
  World::RemoveSystem(kTickSystem);
  World::AddSystem(World::Phase::FrameStart, kTickSystem, [] { EventsPlugin::Tick(); });
  Gui::AddOverlay(kAdOverlay, DrawAdPanel);
}

}  // namespace engine
