// Kotik: the suggestion popup and the pacing of network interstitials against it.
//
// For now only the pacing's entry point that the settings and share windows call when
// they close: Show. The pacing starts disarmed and nothing here arms it yet, so Show
// logs "Kotik Show" (engine log, no prefix) and returns. The popup window, the arming,
// the cooldown and the interstitial requests join this type with the ad presentation.
//
// Main thread only.
#pragma once

#include "core/Singleton.h"

class Kotik : public Singleton<Kotik> {
 public:
  // Paces one network interstitial or popup; disarmed, it only logs "Kotik Show".
  static void Show();
};
