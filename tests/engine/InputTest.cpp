/*
 * Checks the input state that polling code reads after raw events are injected. Each step injects
 * events, runs a frame, in which a frame-start system calls Input::BeginFrame, and then reads the
 * result. Down and up flags and the wheel last for one frame, while held buttons and keys stay
 * until released.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class Inputs : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // This makes each Frames(1) one input step, so injections made between two such calls show up
    // together in the same frame.
    World::AddSystem(World::Phase::FrameStart, "input", [] { Input::BeginFrame(); });
  }
};

TEST_F(Inputs, ButtonsAndKeysAreDownAndUpForOneFrame) {
  Input::InjectPress({10, 20});
  Input::InjectKey(KeyCode::Escape, true);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(10, 20));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::InjectRelease({30, 40});
  Input::InjectKey(KeyCode::Escape, false);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  // A press and a release in one frame both show in it.
  Input::InjectMouseButton(1, true);
  Input::InjectMouseButton(1, false);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(Inputs, WheelAxisIsNotchesTimesTheSettableValuePerNotch) {
  Input::InjectWheel(1);
  Input::InjectWheel(1);
  Frames(1);
  // Notches within one frame add up: two of them read as 5.0 on the axis, so the default is 2.5
  // per notch.
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 5.0f);
  Input::SetScrollWheelAxisPerNotch(0.1f);
  Input::InjectWheel(-1);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.1f);
  // With nothing injected the wheel falls back to 0; an unknown axis name also reads 0 and does
  // not fail.
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxis("No such axis"), 0);
}

TEST_F(Inputs, TouchesGoThroughTheirPhasesAndTheFirstDrivesTheMouse) {
  // GetTouch takes an index, not a finger id: finger 7 is at index 0 and finger 9 at index 1.
  Input::InjectTouch(7, TouchPhase::Began, {100, 100});
  Input::InjectTouch(9, TouchPhase::Began, {200, 100});
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::mousePresent());
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  // A pinch: the fingers move apart.
  Input::InjectTouch(7, TouchPhase::Moved, {90, 100});
  Input::InjectTouch(9, TouchPhase::Moved, {210, 100});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the previous frame, 90 - 100 = -10; the fingers are then 210 - 90 =
  // 120 apart.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(-10, 0));
  EXPECT_FLOAT_EQ((Input::GetTouch(0).position - Input::GetTouch(1).position).magnitude(), 120);
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(90, 100));
  Input::InjectTouch(7, TouchPhase::Ended, {90, 100});
  Frames(1);
  // A lifted finger stays listed for the frame that reports Ended and is gone in the next, when
  // finger 9 moves down to index 0.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 9);
  // Multi-touch off: a second finger is ignored.
  Input::SetMultiTouchEnabled(false);
  Input::InjectTouch(9, TouchPhase::Ended, {210, 100});
  // One frame reports finger 9 as Ended and the next drops it, so the count below covers the new
  // fingers only.
  Frames(1);
  Frames(1);
  Input::InjectTouch(1, TouchPhase::Began, {1, 1});
  Input::InjectTouch(2, TouchPhase::Began, {2, 2});
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(Inputs, TypedTextAndKeysKeepTheirOrder) {
  Input::InjectText("ab");
  Input::InjectKey(KeyCode::Backspace, true);
  Input::InjectText("ц");
  Frames(1);
  EXPECT_EQ(Input::inputString(), "abц");
  // "ab" is one entry, so the list is text, Backspace, text, and a reader can apply the key
  // between the two texts. inputString joins the texts alone, so Backspace removes nothing from
  // it.
  ASSERT_EQ(Input::keyEvents().size(), 3u);
  EXPECT_EQ(Input::keyEvents()[1].key, KeyCode::Backspace);
  EXPECT_EQ(Input::keyEvents()[2].text, "ц");
  EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
  EXPECT_EQ(KeyCodeFromName("q"), KeyCode::Q);
  EXPECT_EQ(KeyCodeFromName("f12"), KeyCode::F12);
  EXPECT_EQ(KeyCodeFromName("nope"), KeyCode::None);
}

}  // namespace
