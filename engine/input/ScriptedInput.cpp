/*
 * Plays script events into the Input layer as a mouse or as fingers. The player calls back into
 * this object as its sink; pointer calls are only collected in pending_, since mouse or touch can
 * be settled only once all pointers of the frame are known, and DeliverFrame then hands them on.
 * Wheel, text and keys go through at once, so they reach Input before that frame's pointers.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/device/Screen.h"
#include "engine/time/Time.h"

namespace engine {

ScriptedInput::ScriptedInput(std::vector<InputScriptEvent> events, InputSink* also)
    : player_(std::move(events), *this, [] { return static_cast<float>(Screen::height()); }), also_(also) {}

void ScriptedInput::PointerDown(float x, float y, int id) {
  pending_.push_back({Pointer::Kind::Down, x, y, id});
  if (also_) also_->PointerDown(x, y, id);
}
void ScriptedInput::PointerMove(float x, float y, int id) {
  pending_.push_back({Pointer::Kind::Move, x, y, id});
  if (also_) also_->PointerMove(x, y, id);
}
void ScriptedInput::PointerUp(float x, float y, int id) {
  pending_.push_back({Pointer::Kind::Up, x, y, id});
  if (also_) also_->PointerUp(x, y, id);
}
void ScriptedInput::Wheel(float delta) {
  Input::InjectWheel(delta);
  if (also_) also_->Wheel(delta);
}
void ScriptedInput::Text(const std::string& text) {
  Input::InjectText(text);
  if (also_) also_->Text(text);
}
void ScriptedInput::Key(const std::string& name) {
  // Handed on before the name is looked up, so `also` gets names without a key code too.
  if (also_) also_->Key(name);
  const KeyCode key = KeyCodeFromName(name);
  if (key == KeyCode::None) return;
  Input::InjectKey(key, true);
  Input::InjectKey(key, false);
}

void ScriptedInput::DeliverFrame(long frame) {
  pending_.clear();
  player_.DeliverDue(frame);
  // Settled once, before the loop changes fingersDown_, so one frame never mixes mouse and touch.
  // The frame that lifts the last finger is still touch; the next can be the mouse again.
  const bool fingers = !fingersDown_.empty() ||
                       std::any_of(pending_.begin(), pending_.end(), [](const Pointer& p) { return p.id != 0; });
  for (const Pointer& p : pending_) {
    const Vector2 at{p.x, p.y};
    if (fingers) {
      const TouchPhase phase = p.kind == Pointer::Kind::Down ? TouchPhase::Began
                                       : p.kind == Pointer::Kind::Up ? TouchPhase::Ended
                                                                     : TouchPhase::Moved;
      Input::InjectTouch(p.id, phase, at);
      if (p.kind == Pointer::Kind::Down) fingersDown_.push_back(p.id);
      if (p.kind == Pointer::Kind::Up) std::erase(fingersDown_, p.id);
      continue;
    }
    Input::InjectMouseMove(at);
    if (p.kind != Pointer::Kind::Move) Input::InjectMouseButton(0, p.kind == Pointer::Kind::Down);
  }
  pending_.clear();
}

}  // namespace engine
