/*
 * Replays scripted input events into the engine's Input, a frame at a time. DeliverFrame has the
 * player hand over what is due: pointer events wait in pending_, while wheel, text and keys are
 * injected at once, so they precede that frame's pointers.
 */
#include "app/ScriptedInput.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace app {

using engine::Input;

// The height is read when the lambda is called, not fixed at construction.
ScriptedInput::ScriptedInput(std::vector<engine::InputScriptEvent> events)
    : player_(std::move(events), *this, [] { return static_cast<float>(engine::Screen::height()); }) {}

void ScriptedInput::PointerDown(float x, float y, int id) { pending_.push_back({Pointer::Kind::Down, x, y, id}); }
void ScriptedInput::PointerMove(float x, float y, int id) { pending_.push_back({Pointer::Kind::Move, x, y, id}); }
void ScriptedInput::PointerUp(float x, float y, int id) { pending_.push_back({Pointer::Kind::Up, x, y, id}); }
void ScriptedInput::Wheel(float delta) { Input::InjectWheel(delta); }
void ScriptedInput::Text(const std::string& text) { Input::InjectText(text); }
void ScriptedInput::Key(const std::string& name) {
  const engine::KeyCode key = engine::KeyCodeFromName(name);
  // A name that maps to no key is ignored.
  if (key == engine::KeyCode::None) return;
  Input::InjectKey(key, true);
  Input::InjectKey(key, false);
}

void ScriptedInput::DeliverFrame() {
  pending_.clear();
  player_.DeliverDue(engine::Time::frameCount() + 1);
  // Decided once for the whole batch: if ids 0 and 1 go down together, both become touches; id 0
  // alone stays the mouse.
  const bool fingers = !fingersDown_.empty() ||
                       std::any_of(pending_.begin(), pending_.end(), [](const Pointer& p) { return p.id != 0; });
  for (const Pointer& p : pending_) {
    const engine::Vector2 at{p.x, p.y};
    if (fingers) {
      const engine::TouchPhase phase = p.kind == Pointer::Kind::Down ? engine::TouchPhase::Began
                                       : p.kind == Pointer::Kind::Up ? engine::TouchPhase::Ended
                                                                     : engine::TouchPhase::Moved;
      Input::InjectTouch(p.id, phase, at);
      if (p.kind == Pointer::Kind::Down) fingersDown_.push_back(p.id);
      // Once the last finger lifts, later frames holding only id 0 drive the mouse again.
      if (p.kind == Pointer::Kind::Up) std::erase(fingersDown_, p.id);
      continue;
    }
    // Move first, so the button changes at the event's own position.
    Input::InjectMouseMove(at);
    if (p.kind != Pointer::Kind::Move) Input::InjectMouseButton(0, p.kind == Pointer::Kind::Down);
  }
  pending_.clear();
}

}  // namespace app
