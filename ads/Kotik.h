// Kotik: the suggestion popup and the pacing of network interstitials against it.
//
// For now only the pacing's entry points:
// - Show, which the settings and share windows call when they close: the pacing starts
//   disarmed and nothing here arms it yet, so it logs "Kotik Show" (engine log, no prefix)
//   and returns.
// - Close(reason, skipAd), which the no-internet screen calls when it closes: it hides the
//   busy overlay (InappLoader::Switch(false)). The popup, the report of the reason and the
//   re-arming of the cooldown join it with the ad presentation; skipAd has no effect.
//
// Main thread only.
#pragma once

#include <string>

#include "core/Singleton.h"

class Kotik : public Singleton<Kotik> {
 public:
  // Paces one network interstitial or popup; disarmed, it only logs "Kotik Show".
  static void Show();
  static void Close(const std::string& reason, bool skipAd);
};
