// A headless host per test (fixed 1/60 s step, a small screen), an event system, and
// scripted pointer gestures through the input injection API.
#pragma once

#include "VisualTestSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"

namespace visualtest {

class HostedTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    HostOptions o;
    o.width = 200;
    o.height = 150;
    ASSERT_TRUE(Host::Open(o));
    Object::Create("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override {
    Host::Close();
    testsupport::EngineTest::TearDown();
  }
  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) Host::Frame();
  }
  static void MoveTo(Vector2 p) {
    Input::InjectMouseMove(p);
    Step();
  }
  static void Press(Vector2 p) {
    Input::InjectPress(p);
    Step();
  }
  static void Release(Vector2 p) {
    Input::InjectRelease(p);
    Step();
  }
  static void Tap(Vector2 p) {
    Press(p);
    Release(p);
  }
  // Press at `from`, move in `steps` frames to `to`, release there.
  static void Drag(Vector2 from, Vector2 to, int steps = 4) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    Release(to);
  }
};

}  // namespace visualtest
