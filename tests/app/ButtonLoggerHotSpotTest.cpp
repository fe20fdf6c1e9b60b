// The log console's hot spot: its build in a screen corner, transparent yet hit, and the
// six taps that raise one open request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ButtonLoggerHotSpot.h"
#include "core/ButtonLogger.h"
#include "core/QBLoggerConsole.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/Selectable.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector2;
using QBLogging::ButtonLogger;
using QBLogging::QBLoggerConsole;

// Builds the log console's corner button on a 1080 x 1920 host and drives it with injected taps
// and raycasts. The fixture opens the host first, then adds the event system and the canvas the
// spots are built on. Tests observe the result in two places: the tap count on the ButtonLogger
// component and the static flag QBLoggerConsole::qbLoggerEnable, which is not tied to any one
// spot.
class HotSpotTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::HostOptions o;
    o.width = 1080;
    o.height = 1920;
    ASSERT_TRUE(engine::Host::Open(o));
    engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
    canvas = engine::Object::Create("Static Objects");
    canvas->AddComponent<engine::Canvas>();
  }
  // Undoes SetUp in reverse: the host closes before the base fixture tears down.
  void TearDown() override {
    engine::Host::Close();
    EngineTest::TearDown();
  }
  // A tap in screen pixels, y up from the bottom-left corner.
  static void Tap(Vector2 p) {
    // Press and release each get a frame of their own, so the input is seen going down and then
    // up.
    engine::Input::InjectPress(p);
    engine::Host::Frame();
    engine::Input::InjectRelease(p);
    engine::Host::Frame();
  }
  static std::vector<std::string> HitNames(Vector2 p) {
    std::vector<std::string> names;
    for (const auto& r : engine::EventSystem::RaycastScreenPoint(p)) names.push_back(r.gameObject->name());
    return names;
  }
  engine::Object* canvas = nullptr;
};

TEST_F(HotSpotTest, SixTapsRaiseOneRequestAndRestartTheCount) {
  engine::Object* spot = app::BuildButtonLoggerHotSpot(*canvas);
  engine::Host::Frame();
  // The square covers x 960 to 1080 and y 1800 to 1920, so this point, (1020, 1860), is its
  // centre.
  const Vector2 corner{1080 - 60, 1920 - 60};  // inside the top-right 120 x 120 square
  // Stops one tap short to show that five taps count but raise nothing.
  for (int i = 0; i < 5; ++i) Tap(corner);
  EXPECT_FALSE(QBLoggerConsole::qbLoggerEnable);
  EXPECT_EQ(spot->GetComponent<ButtonLogger>()->currentCountTaps, 5);
  Tap(corner);
  EXPECT_TRUE(QBLoggerConsole::qbLoggerEnable);
  EXPECT_EQ(spot->GetComponent<ButtonLogger>()->currentCountTaps, 0);

  // A tap outside counts nothing; re-enabling starts the count again.
  QBLoggerConsole::qbLoggerEnable = false;
  Tap(corner);
  // x = 880 lies left of the square's edge at 960, so of these two taps only the first is counted.
  Tap({1080 - 200, 1920 - 60});
  EXPECT_EQ(spot->GetComponent<ButtonLogger>()->currentCountTaps, 1);
  spot->SetActive(false);
  spot->SetActive(true);
  EXPECT_EQ(spot->GetComponent<ButtonLogger>()->currentCountTaps, 0);
}

TEST_F(HotSpotTest, TheHotSpotIsTransparentYetHitInItsCorner) {
  struct Case {
    app::ScreenCorner corner;
    // The outside points lie 10 pixels past the 120-pixel square along one axis: x = 130 at the
    // top left, y = 1790 at the top right.
    Vector2 inside, outside;
  };
  const Case cases[] = {
      {app::ScreenCorner::TopLeft, {10, 1910}, {130, 1910}},
      {app::ScreenCorner::TopRight, {1070, 1910}, {1070, 1790}},
      {app::ScreenCorner::BottomLeft, {10, 10}, {10, 130}},
      {app::ScreenCorner::BottomRight, {1070, 10}, {950, 10}},
  };
  for (const Case& c : cases) {
    engine::Object* spot = app::BuildButtonLoggerHotSpot(*canvas, c.corner);
    engine::Host::Frame();
    EXPECT_EQ(spot->GetComponent<engine::Image>()->color().a, 0.0f);
    // An exact match: the fully transparent image is still hit, and nothing else on the canvas
    // answers at that point.
    EXPECT_EQ(HitNames(c.inside), std::vector<std::string>{"ButtonLogger"});
    EXPECT_TRUE(HitNames(c.outside).empty());
    engine::Object::Destroy(spot);
    // Runs a frame after Destroy so that the next corner is tested without the previous spot.
    engine::Host::Frame();
  }
}

TEST_F(HotSpotTest, EnableImageKeepsTheImagesColourAndADestroyedSpotCountsNothing) {
  engine::Object* spot = engine::Object::Create("Visible", canvas);
  // Kept inactive while it is assembled, so enableImage is already set when the component is first
  // enabled.
  spot->SetActive(false);
  spot->AddComponent<engine::Image>()->SetColor(engine::Color::red);
  auto* button = spot->AddComponent<engine::Button>();
  spot->AddComponent<ButtonLogger>()->enableImage = true;
  spot->SetActive(true);
  EXPECT_EQ(spot->GetComponent<engine::Image>()->color(), engine::Color::red);
  EXPECT_EQ(button->onClick.Count(), 1u);
  // Destroys the component alone; the button survives, so its listener count can show that
  // ButtonLogger removed its own handler.
  engine::Object::Destroy(spot->GetComponent<ButtonLogger>());
  engine::Host::Frame();
  EXPECT_EQ(button->onClick.Count(), 0u);
}

}  // namespace
