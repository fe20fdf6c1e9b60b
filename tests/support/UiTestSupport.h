// UiTestSupport: driving the retained UI as a user would, for tests above the engine: a
// headless host with an event system, scripted pointer gestures and typing through the
// input injection API, and a call run inside a frame's Update.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/EventSystem.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace testsupport {

// Opens the headless host (fixed 1/60 s step) on a picture of width x height and adds an
// event system to the active scene. World::Reset closes the host.
inline void OpenHeadlessUi(int width, int height) {
  engine::HostOptions options;
  options.width = width;
  options.height = height;
  ASSERT_TRUE(engine::Host::Open(options));
  engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

// The screen point at the middle of an object's rectangle (screen canvases: world = pixels).
inline engine::Vector2 CentreOf(engine::Object& o) {
  const auto c = engine::RectFrame::Of(o).GetWorldCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The first object named `name` at `root` or below it, depth first; null when none (or no root).
inline engine::Object* FindBelow(engine::Object* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (size_t i = 0; i < root->ChildCount(); ++i)
    if (engine::Object* found = FindBelow(root->GetChild(i), name)) return found;
  return nullptr;
}

// Gestures; each step is one host frame. Points are screen pixels, y up.
struct Pointer {
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Host::Frame();
  }
  static void Press(engine::Vector2 p) {
    engine::Input::InjectPress(p);
    Step();
  }
  static void Release(engine::Vector2 p) {
    engine::Input::InjectRelease(p);
    Step();
  }
  static void MoveTo(engine::Vector2 p) {
    engine::Input::InjectMouseMove(p);
    Step();
  }
  static void Tap(engine::Vector2 p) {
    Press(p);
    Release(p);
  }
  // Press at `from`, move to `to` in `steps` frames, release there.
  static void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 4) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    Release(to);
  }
  static void Type(const std::string& text) {
    engine::Input::InjectText(text);
    Step();
  }
};

// Runs `call` once, inside the Update of the next frame (so a destroy or a scene load it
// asks for waits for the end of that frame, as in the app).
struct RunInUpdate : engine::Component {
  std::function<void()> call;
  explicit RunInUpdate(std::function<void()> c) : call(std::move(c)) {}
  void Update() override {
    if (!call) return;
    auto once = std::move(call);
    call = {};
    once();
  }
};

inline void InNextFrame(std::function<void()> call) {
  engine::Object::Create("RunInUpdate")->AddComponent<RunInUpdate>(std::move(call));
}

}  // namespace testsupport
