// PauseController: holds the app still while a network interstitial is on screen. The
// events component calls Init at its start when AutoPause is on, and after a scene load
// while needToPause is set it starts the re-pause routine (SetPauseIfNecessery).
//
// For now these are the seams alone: Init subscribes nothing and the routine ends at once,
// so no interstitial pauses the app yet.
#pragma once

#include "engine/time/Routine.h"

namespace QBEvents {

class PauseController {
 public:
  static bool needToPause;  // an interstitial is on screen: the pause must hold

  static void Init();
  // The routine that keeps the pause across a scene load.
  static engine::Routine SetPauseIfNecessery();
};

}  // namespace QBEvents
