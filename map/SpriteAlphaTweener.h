// SpriteAlphaTweener: fades the alpha of its object's sprite renderer on scaled game time.
//
// - At its first run, with setStartAlpha set, the renderer's alpha becomes startAlpha (the
//   rest of its colour unchanged).
// - StartTween(obj, to, time) takes obj's tweener (adding one when it has none) and starts a
//   fade of obj's renderer to alpha `to` over `time` scaled seconds. Its handle replaces the
//   stored one; a fade already running is not stopped (the two run side by side, as kept).
//   A tweener it adds has setStartAlpha off: its first run comes a frame later and would
//   otherwise put startAlpha back over the fade.
// - The fade notes the game time t0, the end t0 + time and the alpha a0 at its start; in
//   that step and each later frame, before the end, alpha = a0 + (to - a0) x
//   clamp01((now - t0) / time); at or after the end alpha = to and the fade ends. So a
//   0 s fade sets `to` in its first step, and a time scale of 0 holds the alpha.
// - StopTween(obj) stops obj's stored fade (the alpha stays where it is).
// Main thread only.
#pragma once

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

class SpriteAlphaTweener : public engine::Component {
 public:
  bool setStartAlpha = true;
  float startAlpha = 0;

  static void StartTween(engine::Object* obj, float to, float time);
  static void StopTween(engine::Object* obj);

 protected:
  void Start() override;

 private:
  engine::Routine Fade(float to, float time);
  engine::RoutineHandle fade_;
};
