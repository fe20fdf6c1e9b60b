// PauseController: holds the app still while a network interstitial is on screen.
//
// - Init (the events component calls it at its start while AutoPause is on) subscribes
//   PauseApp to Ad::Interstitial::Impression and ResumeApp to Ad::Interstitial::Closed.
//   It wires once however often it is called; a later switch of AutoPause changes nothing.
// - PauseApp: needToPause is set; a time scale above 0 is remembered (a second pause keeps
//   the first value) and so is an audio listener that is not paused; then the time scale
//   goes to 0 and the listener is paused. Only the scale and the listener's pause: the
//   volume is never touched.
// - ResumeApp: needToPause is cleared, the remembered time scale and pause come back.
//   The remembered pause can only be "not paused", so audio paused before the impression
//   plays after the close; a close without an impression restores 1 and not paused.
// - SetPauseIfNecessery makes the re-pause routine, which the events component starts from
//   the scene-loaded notice while needToPause is set: at once, and then every frame until
//   needToPause is clear, a time scale above 0 (a new scene's reset to 1) is paused again.
//
// Main thread only. Statics::ResetAll forgets the flags, the remembered values and the wiring.
#pragma once

#include "engine/time/Routine.h"

namespace QBEvents {

class PauseController {
 public:
  static bool needToPause;                      // an interstitial is on screen: the pause must hold
  static bool previousAudioListenerPauseState;  // the listener's pause to restore
  static float previousTimeScale;               // the time scale to restore

  static void Init();
  static void PauseApp();
  static void ResumeApp();
  // The routine that keeps the pause across a scene load.
  static engine::Routine SetPauseIfNecessery();
};

}  // namespace QBEvents
