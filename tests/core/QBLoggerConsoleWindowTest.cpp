// The log console's layout in each pass: the window's rectangle in both sizes and both
// orientations (with its drifting banner room), the password field, the button font, and
// a dragged window keeping its place.
#include <gtest/gtest.h>

#include <string>

#include "core/QBLoggerConsole.h"
#include "engine/device/Device.h"
#include "engine/gui/GuiRecorder.h"
#include "engine/storage/Prefs.h"
#include "support/EngineFixture.h"

namespace {

using engine::GuiControlKind;
using engine::Rect;
using Console = QBLogging::QBLoggerConsole;

// Draws the console into a GuiRecorder and checks the rectangles, labels and styles it recorded,
// so no real screen is needed. The recorder belongs to the fixture and is installed before the
// console's first frame.
class ConsoleWindowTest : public testsupport::EngineTest {
 protected:
  Console* Open(int width, int height, bool unlocked = true) {
    engine::Device::SetScreenSize(width, height);
    // The device and the recorder each hold a screen size, and both must agree before the first
    // pass.
    rec.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    engine::Gui::Install(rec);
    if (unlocked) engine::Prefs::SetString(Console::unlockKey, "true");
    Console* c = engine::Object::Create("QBLogger")->AddComponent<Console>();
    Frames(1);
    return c;
  }
  Rect WindowRect() const {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A missing window gives an empty Rect, so the caller's checks fail without a null access.
    const engine::GuiDrawItem* w = rec.FindFirst(GuiControlKind::Window, Console::windowTitle);
    EXPECT_NE(w, nullptr) << rec.Dump();
    return w ? w->rect : Rect();
  }
  engine::GuiRecorder rec;
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  // The sizes get a wider tolerance than the position, since they can contain a division by 15.
  EXPECT_NEAR(r.width, w, 0.01);
  EXPECT_NEAR(r.height, h, 0.01);
}

TEST_F(ConsoleWindowTest, PortraitFullScreenKeepsRoomForABannerThatDriftsEachPass) {
  Console* c = Open(1080, 1920);
  // A margin of 20 on each side leaves 1040 x 1880. The banner room is a fifteenth of that height,
  // 125.33.
  ExpectRect(WindowRect(), 20, 20, 1040, 1880 - 1880.0f / 15);  // 1754.67
  EXPECT_NEAR(c->bannerSpace, 125.33, 0.01);
  Frames(1);
  // Worked out from the previous height, not from the screen: it does not settle at once.
  const float second = 1880 - (1880 - 1880.0f / 15) / 15;
  // The second pass takes a fifteenth of the 1754.67 from before, 116.98, off 1880.
  ExpectRect(WindowRect(), 20, 20, 1040, second);  // 1763.02
  EXPECT_EQ(c->titleBarRect.height, 54);
  // Far wider than the 1040 of the window, so the strip covers its full width.
  EXPECT_EQ(c->titleBarRect.width, 10000);
}

TEST_F(ConsoleWindowTest, TheSizeToggleAndTheOrientationSetTheRectangle) {
  struct Case {
    int width, height;
    Console::WindowSize size;
    float w, h;
  };
  // Portrait at half size has no banner room: 1920 / 2 - 40 = 920. Landscape halves the width
  // instead, 1920 / 2 - 40 = 920, and takes the banner room from the full width, 1880 / 15 =
  // 125.33, in both sizes. The odd 1921 halves to 960, which again gives 920.
  const Case cases[] = {
      {1080, 1920, Console::WindowSize::HalfSize, 1040, 920},
      {1920, 1080, Console::WindowSize::FullScreen, 1880, 1040 - 1880.0f / 15},  // 914.67
      {1920, 1080, Console::WindowSize::HalfSize, 920, 1040 - 1880.0f / 15},
      {1081, 1921, Console::WindowSize::HalfSize, 1041, 920},  // whole-pixel halves
      {1000, 1000, Console::WindowSize::FullScreen, 960, 960 - 960.0f / 15},  // square: as landscape
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.width) + " x " + std::to_string(k.height));
    // Each case needs a console in its first pass, because later passes work out the banner room
    // from the height before.
    engine::World::Reset();
    engine::Device::SetScreenSize(k.width, k.height);
    rec.SetScreenSize({static_cast<float>(k.width), static_cast<float>(k.height)});
    engine::Gui::Install(rec);
    engine::Prefs::SetString(Console::unlockKey, "true");
    Console* c = engine::Object::Create("QBLogger")->AddComponent<Console>();
    // Set before the frame runs, so the first layout already uses it.
    c->windowSize = k.size;
    Frames(1);
    ExpectRect(WindowRect(), 20, 20, k.w, k.h);
  }
}

TEST_F(ConsoleWindowTest, TheFSToggleSwitchesToHalfSizeAndBack) {
  Console* c = Open(1080, 1920);
  // The label follows the state: "FS" while on, "1/2" while off. The toggle has to be looked up
  // again under its new name after a press.
  const engine::GuiDrawItem* fs = rec.FindFirst(GuiControlKind::Toggle, "FS");
  ASSERT_NE(fs, nullptr) << rec.Dump();
  EXPECT_TRUE(fs->on);
  rec.Press("FS");
  // One frame takes the press and the next draws the window in its new size. The press on "1/2"
  // below needs a single frame, as only windowSize is read after it.
  Frames(2);
  EXPECT_EQ(c->windowSize, Console::WindowSize::HalfSize);
  EXPECT_NEAR(WindowRect().height, 920, 0.01);
  const engine::GuiDrawItem* half = rec.FindFirst(GuiControlKind::Toggle, "1/2");
  ASSERT_NE(half, nullptr);
  EXPECT_FALSE(half->on);
  rec.Press("1/2");
  Frames(1);
  EXPECT_EQ(c->windowSize, Console::WindowSize::FullScreen);
}

TEST_F(ConsoleWindowTest, ButtonsAreSizedFromTheWindowWidth) {
  Open(1080, 1920);
  for (const char* label : {"Clear", "Close"}) {
    const engine::GuiDrawItem* b = rec.FindFirst(GuiControlKind::Button, label);
    ASSERT_NE(b, nullptr) << label;
    EXPECT_EQ(b->style.fontSize, 34);  // 1040 / 15 x 0.5, cut
    EXPECT_EQ(b->windowId, Console::windowId);
  }
  const engine::GuiDrawItem* stack = rec.FindFirst(GuiControlKind::Toggle, "StackTrace");
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->content.tooltip, "Show log stack traces.");
  EXPECT_EQ(rec.FindFirst(GuiControlKind::Button, "Clear")->content.tooltip, "Clear the contents of the console.");
  EXPECT_EQ(rec.FindFirst(GuiControlKind::Button, "Close")->content.tooltip, "Close console window.");
}

TEST_F(ConsoleWindowTest, ThePasswordFieldSitsInTheTopLeftCorner) {
  Open(1080, 1920, false);
  // Without a stored unlock, a request brings up the password field and no window.
  Console::qbLoggerEnable = true;
  Frames(1);
  const engine::GuiDrawItem* field = rec.FindFirst(GuiControlKind::TextField);
  ASSERT_NE(field, nullptr) << rec.Dump();
  ExpectRect(field->rect, 7, 19, 154, 96);
  EXPECT_EQ(field->style.fontSize, 40);
  EXPECT_EQ(rec.FindFirst(GuiControlKind::Window), nullptr);
}

TEST_F(ConsoleWindowTest, ADraggedWindowKeepsItsPlace) {
  Console* c = Open(1080, 1920);
  engine::Gui::InjectPointerDown({300, 40});  // on the title strip
  Frames(1);
  engine::Gui::InjectPointerMove({350, 140});
  // Each pointer event gets a frame of its own. The move of 50 across and 100 down takes the
  // window from (20, 20) to (70, 120).
  Frames(1);
  engine::Gui::InjectPointerUp({350, 140});
  // Passes after the release lay the window out again, and they may set its size but not put its
  // corner back to 20, 20.
  Frames(2);
  EXPECT_FLOAT_EQ(c->windowRect.x, 70);
  EXPECT_FLOAT_EQ(c->windowRect.y, 120);
  EXPECT_FLOAT_EQ(WindowRect().x, 70);
}

TEST_F(ConsoleWindowTest, ALockedOrHiddenConsoleDrawsNoWindow) {
  Open(1080, 1920, false);
  // No request has been made, so even the password field must stay away.
  Frames(1);
  EXPECT_EQ(rec.FindFirst(GuiControlKind::Window), nullptr);
  EXPECT_EQ(rec.FindFirst(GuiControlKind::TextField), nullptr);
}

}  // namespace
