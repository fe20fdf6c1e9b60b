// A press on the immediate-mode GUI is the GUI's: the scene under it (the event system and
// any reader of the engine's input) sees neither the press nor its moves and release.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HostedTestSupport.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiRecorder.h"

namespace {

using namespace visualtest;
using engine::GUI;
using engine::Rect;
using Log = std::vector<std::string>;

// The scene under the GUI: records every pointer event it receives.
struct MapProbe : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  Log* log;
  explicit MapProbe(Log* l) : log(l) {}
  void OnPointerDown(PointerEventData&) override { log->push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log->push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log->push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { log->push_back("begin-drag"); }
  void OnDrag(PointerEventData&) override {
    if (log->empty() || log->back() != "drag") log->push_back("drag");
  }
  void OnEndDrag(PointerEventData&) override { log->push_back("end-drag"); }
};

struct Drawer : Component {
  std::function<void()> draw;
  void OnGuiPass() override { draw(); }
};

// The 200 x 150 screen: a window (GUI rect 20, 20, 80 x 60, y down), a box at 120, 20,
// 60 x 40, a bare label at 120, 100 and the map everywhere under them.
class GuiPressTest : public HostedTest {
 protected:
  void SetUp() override {
    HostedTest::SetUp();
    engine::Gui::Install(rec);
    Canvas* ui = MakeOverlayCanvas("UI");
    MakeImage(&ui->gameObject(), "Map", 0, 0, 200, 150, Color::blue)->gameObject().AddComponent<MapProbe>(&log);
    Object::Create("gui")->AddComponent<Drawer>()->draw = [this] {
      GUI::Window(1, Rect(20, 20, 80, 60), [this](int) { guiClicks += GUI::Button(Rect(10, 20, 60, 20), "OK"); },
                  "Console");
      GUI::Box(Rect(120, 20, 60, 40), "Menu");
      GUI::Label(Rect(120, 100, 60, 20), "note");
    };
    Step();  // the first pass: what is on screen when the user acts
  }
  // GUI points (y down) as the screen points the input takes (y up).
  static Vector2 At(float x, float y) { return {x, 150 - y}; }

  engine::GuiRecorder rec{{200, 150}};
  Log log;
  int guiClicks = 0;
};

TEST_F(GuiPressTest, APressOnAControlABoxOrAWindowNeverReachesTheScene) {
  struct Case {
    const char* where;
    Vector2 point;
    Log expected;
  };
  const Case cases[] = {
      {"the window's button", At(50, 50), {}},
      {"the window's title", At(60, 25), {}},
      {"the box", At(150, 40), {}},
      {"a bare label", At(150, 110), {"down", "up", "click"}},
      {"nothing of the GUI", At(10, 140), {"down", "up", "click"}},
  };
  for (const Case& c : cases) {
    log.clear();
    bool sawDown = false, sawHeld = false;
    Input::InjectPress(c.point);
    Step();
    sawDown = Input::GetMouseButtonDown(0);
    sawHeld = Input::GetMouseButton(0);
    Input::InjectRelease(c.point);
    Step();
    EXPECT_EQ(log, c.expected) << c.where;
    EXPECT_EQ(sawDown, !c.expected.empty()) << c.where;
    EXPECT_EQ(sawHeld, !c.expected.empty()) << c.where;
    EXPECT_FALSE(Input::GetMouseButton(0)) << c.where;
  }
}

TEST_F(GuiPressTest, APressKeepsItsOwnerUntilItsRelease) {
  // Begun on the map, dragged over the window and released there: the map's all along.
  Drag(At(10, 140), At(50, 50));
  EXPECT_EQ(log, (Log{"down", "begin-drag", "drag", "up", "end-drag"}));

  // Begun on the window, dragged off it and released on the map: the map sees nothing,
  // though the pointer position follows.
  log.clear();
  Press(At(50, 50));
  MoveTo(At(10, 140));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Vector2(Input::mousePosition()), At(10, 140));
  Release(At(10, 140));
  EXPECT_TRUE(log.empty());

  // The next press on the map is the map's again.
  Tap(At(10, 140));
  EXPECT_EQ(log, (Log{"down", "up", "click"}));
}

TEST_F(GuiPressTest, AFingerOnTheGuiIsNoTouchOfTheSceneUntilItLifts) {
  Input::InjectTouch(0, TouchPhase::Began, At(50, 50));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0)) << "nor the mouse it would drive";
  Input::InjectTouch(1, TouchPhase::Began, At(10, 140));
  Input::InjectTouch(0, TouchPhase::Moved, At(10, 130));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  Input::InjectTouch(0, TouchPhase::Ended, At(10, 130));
  Input::InjectTouch(1, TouchPhase::Ended, At(10, 140));
  Step();
  EXPECT_EQ(log, (Log{"down", "up", "click"}));
  Step();
  // The same finger id, now down on the map, is the scene's.
  Input::InjectTouch(0, TouchPhase::Began, At(10, 140));
  Step();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(GuiPressTest, TheWheelOverAGuiWindowScrollsNothingBeneath) {
  Input::InjectMouseMove(At(50, 50));
  Input::InjectWheel(1);
  Step();
  EXPECT_EQ(Input::mouseScrollDelta().y, 0);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
  Input::InjectMouseMove(At(10, 140));
  Input::InjectWheel(1);
  Step();
  EXPECT_EQ(Input::mouseScrollDelta().y, 1);
}

TEST_F(GuiPressTest, AWindowThatClosedTakesNoMorePresses) {
  Object::FindFirst<Drawer>()->draw = [] {};
  Step();  // a pass without the window
  Tap(At(50, 50));
  EXPECT_EQ(log, (Log{"down", "up", "click"}));
}

}  // namespace
