// DebugUtility: a counted pause for debugging sessions.
#pragma once

#include "engine/scene/Object.h"

class DebugUtility : public engine::Component {
 public:
  static int count;  // pauses so far; Statics::ResetAll puts it back to 0
  // Logs "DebugUtility: Pause - <count>", asks the editor to pause (nothing outside it;
  // this engine has no debugger pause), then counts.
  static void PauseAndCount();
};
