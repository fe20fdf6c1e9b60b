// ScriptedInput: the --input script (engine/input/InputScript.h) played into the engine's Input
// layer, as a user's mouse and fingers would give it.
//
// A single pointer (id 0) is the mouse: it hovers, presses and releases button 0, so the
// map stays entered between gestures and the wheel reaches it. As soon as a frame brings a
// second pointer (a pinch), that frame's pointers and every pointer until all of them are
// up are fingers (touches with their ids), as on a phone. Wheel, text and keys go to the
// Input layer as they are (a key is pressed and released in its frame).
//
// Main thread only. Call DeliverFrame once before each frame runs (or DeliverFrame(frame)
// from inside that frame, before the Input layer reads its injections). Pointers, wheel,
// text and keys are also handed to `also` when one is given (the immediate-mode GUI).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/time/Time.h"

namespace engine {

class ScriptedInput : public InputSink {
 public:
  explicit ScriptedInput(std::vector<InputScriptEvent> events, InputSink* also = nullptr);

  // Hands the events of the coming frame (Time::frameCount() + 1) to the Input layer.
  void DeliverFrame() { DeliverFrame(Time::frameCount() + 1); }
  // Hands the events due at `frame` (and any earlier ones not yet handed on).
  void DeliverFrame(long frame);
  bool IsDone() const { return player_.IsDone(); }

  // InputSink: collected, then handed on by DeliverFrame.
  void PointerDown(float x, float y, int id) override;
  void PointerMove(float x, float y, int id) override;
  void PointerUp(float x, float y, int id) override;
  void Wheel(float delta) override;
  void Text(const std::string& text) override;
  void Key(const std::string& name) override;

 private:
  struct Pointer {
    enum class Kind { Down, Move, Up } kind;
    float x, y;
    int id;
  };
  InputScriptPlayer player_;
  std::vector<Pointer> pending_;
  std::vector<int> fingersDown_;
  InputSink* also_ = nullptr;
};

}  // namespace engine
