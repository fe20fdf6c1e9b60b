/*
 * Connects the simulated events plug-in to the frame loop by handing it clocks, file access and a
 * record writer as callbacks, then adding a tick system and two GUI overlays. The overlays keep no
 * state of their own: on each pass they ask the plug-in whether an ad or the consent screen is up
 * and draw it for the current screen size. The one piece of state held here is the open record
 * file, which a new registration or a statics reset drops.
 */
#include "engine/host/EventsNatives.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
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
constexpr const char* kConsentOverlay = "EventsPlugin.Consent";
constexpr int kConsentWindowId = 0x45C0;

// The record file of this registration; opened at its first line.
struct RecordFile {
  std::string name;
  std::unique_ptr<std::ofstream> out;
};
RecordFile& Rec() {
  static RecordFile r;
  return r;
}
// Dropping the RecordFile closes its stream; the next line written afterwards opens the file again
// and truncates it.
GL_STATIC_RESET([] { Rec() = RecordFile(); });

// The name is read from the device settings for every line, so a changed name switches files at
// the next line and an empty one turns recording off.
void WriteRecordLine(const std::string& line) {
  const std::string& name = Device::EventsPlugin().record;
  if (name.empty()) return;
  RecordFile& r = Rec();
  // A stream that failed to open is kept, not reset, so its error is logged once and later lines
  // are dropped at the last check. A refused path leaves out null, so it is resolved again for
  // each line.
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
  // Flushing after each line means a run that ends abruptly still leaves the lines written so far
  // in the file.
  if (*r.out) *r.out << line << '\n' << std::flush;
}

void DrawAdPanel() {
  const auto ad = EventsPlugin::AdShowing();
  if (!ad) return;
  const Vector2 screen = Gui::ScreenSize();
  const Rect all(0, 0, screen.x, screen.y);
  GUIStyle style = GUI::skin().box;
  // The size follows the shorter side, so it suits both orientations: 1920 x 1080 gives 1080 / 14
  // = 77, and the floor of 18 takes over on small screens.
  style.fontSize = std::max(18, static_cast<int>(std::min(screen.x, screen.y) / 14));
  style.alignment = TextAnchor::MiddleCenter;
  // Rounding up shows 5 for 4.2 seconds left, and 0 appears only once no time remains.
  const int seconds = static_cast<int>(std::ceil(ad->secondsLeft));
  // Two layers of the skin's see-through box: the ad hides the app as a phone's does.
  GUI::Box(all, GUIContent(), style);
  GUI::Box(all, GUIContent(ad->kind + " ad\n" + std::to_string(seconds) + " s"), style);
}

const char* const kConsentTitle = "Before you start";
const char* const kConsentText =
    "This app is free thanks to ads. Our ad partners may use your device's advertising identifier and how you "
    "use the app to choose the ads you see. The Privacy Policy and the Terms of Use say what is collected and "
    "why. Tap Accept to agree and go on.";

// The consent screen: a full-screen window (so taps and the wheel stay its own) holding a
// panel in the middle, laid out for the screen of each pass.
void DrawConsentScreen() {
  if (!EventsPlugin::IsConsentScreenShowing()) return;
  const Vector2 screen = Gui::ScreenSize();
  // Every measure below derives from the shorter side. At 1920 x 1080, unit is 1080, font and pad
  // 36, gap 27, buttonHeight 86 and panelWidth 1242; at 1080 x 1920 the side margins limit
  // panelWidth to 994.
  const float unit = std::min(screen.x, screen.y);
  const int font = std::max(16, static_cast<int>(unit / 30));
  const float pad = static_cast<float>(font);
  const float gap = pad * 0.75f;
  const float buttonHeight = std::round(font * 2.4f);
  const float panelWidth = std::round(std::min(screen.x - unit * 0.08f, unit * 1.15f));
  const float textWidth = panelWidth - 2 * pad;

  GUIStyle title = GUI::skin().label;
  title.fontSize = static_cast<int>(font * 1.3f);
  title.alignment = TextAnchor::UpperCenter;
  GUIStyle body = GUI::skin().label;
  body.fontSize = font;
  body.wordWrap = true;
  body.alignment = TextAnchor::UpperLeft;
  GUIStyle button = GUI::skin().button;
  button.fontSize = font;
  button.alignment = TextAnchor::MiddleCenter;

  const std::string privacy = EventsPlugin::PrivacyUrl();
  const std::string terms = EventsPlugin::TosUrl();
  const bool links = !privacy.empty() || !terms.empty();
  const float titleHeight = title.CalcHeight(GUIContent(kConsentTitle), textWidth);
  const float textHeight = body.CalcHeight(GUIContent(kConsentText), textWidth);
  // The height has to be known before drawing so the panel can be centred. Its terms mirror the
  // steps of y inside the window function, so a row added there needs its height and gap added
  // here too.
  const float panelHeight =
      std::round(pad + titleHeight + gap + textHeight + gap + (links ? buttonHeight + gap : 0) + buttonHeight + pad);
  const Rect panel(std::round((screen.x - panelWidth) / 2), std::round((screen.y - panelHeight) / 2), panelWidth,
                   panelHeight);

  GUIStyle layer = GUI::skin().box;
  GUI::Window(
      kConsentWindowId, Rect(0, 0, screen.x, screen.y),
      [&](int) {
        // The skin's box is see-through: two layers dim the app, two more make the panel.
        GUI::Box(Rect(0, 0, screen.x, screen.y), GUIContent(), layer);
        GUI::Box(panel, GUIContent(), layer);
        GUI::Box(panel, GUIContent(), layer);
        float y = panel.y + pad;
        GUI::Label(Rect(panel.x + pad, y, textWidth, titleHeight), GUIContent(kConsentTitle), title);
        y += titleHeight + gap;
        GUI::Label(Rect(panel.x + pad, y, textWidth, textHeight), GUIContent(kConsentText), body);
        y += textHeight + gap;
        if (links) {
          const bool both = !privacy.empty() && !terms.empty();
          // Two links share the row with one gap between them, while a single link takes the full
          // width: a textWidth of 1170 and a gap of 27 give 571.5 each, or 1170 alone.
          const float width = both ? (textWidth - gap) / 2 : textWidth;
          float x = panel.x + pad;
          if (!privacy.empty()) {
            if (GUI::Button(Rect(x, y, width, buttonHeight), GUIContent("Privacy Policy"), button))
              Application::OpenURL(privacy);
            // x advances only when the privacy button was drawn, so a lone terms button starts at
            // the left edge.
            x += width + gap;
          }
          if (!terms.empty() && GUI::Button(Rect(x, y, width, buttonHeight), GUIContent("Terms of Use"), button))
            Application::OpenURL(terms);
          y += buttonHeight + gap;
        }
        if (GUI::Button(Rect(panel.x + pad, y, textWidth, buttonHeight), GUIContent("Accept"), button))
          EventsPlugin::AcceptOnScreen();
      },
      GUIContent(), layer);
  // In front of any window the user clicked before it came up.
  GUI::FocusWindow(kConsentWindowId);
}

// Gives nullopt both without a data folder and when the read fails, so the plug-in sees the two
// cases as the same absence.
std::optional<std::string> ReadPluginFile(const std::string& name) {
  if (DataFolder::Path().empty()) return std::nullopt;
  auto bytes = DataFolder::Read(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool WritePluginFile(const std::string& name, const std::string& bytes) {
  return !DataFolder::Path().empty() && DataFolder::Write(name, std::string_view(bytes));
}

}  // namespace

void RegisterEventsNatives() {
  // Cleared before the plug-in is registered, so that its first record line starts a new file even
  // under an unchanged name.
  Rec() = RecordFile();
  EventsPlugin::Register({[] { return Time::frameCount(); }, [] { return Time::realTime(); }, WriteRecordLine,
                          ReadPluginFile, WritePluginFile});
  // Removing the system by name first keeps a repeated registration from leaving two ticks per
  // frame.
  World::RemoveSystem(kTickSystem);
  World::AddSystem(World::Phase::FrameStart, kTickSystem, [] { EventsPlugin::Tick(); });
  Gui::AddOverlay(kAdOverlay, DrawAdPanel);
  Gui::AddOverlay(kConsentOverlay, DrawConsentScreen);
}

}  // namespace engine
