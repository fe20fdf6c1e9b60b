// InterstitialEventManager: the static hub of the app's own interstitial windows. Placement
// marks send their requests through it, the scheduler (InterstitialManager.h) answers them,
// and the window controller opens and closes windows on its window event; the app-level
// analytics front listens to that event too.
//
// Each raiser raises its event when it has subscribers and does nothing otherwise, so a
// request made before the scheduler has subscribed is lost (the marks keep theirs, Mark.h).
// Subscribers add and remove their handlers on the events directly. Main thread only;
// Statics::ResetAll clears the events.
#pragma once

#include "ads/InterstitialData.h"
#include "engine/base/Event.h"

namespace GameDev::InterstitialManager {

class InterstitialEventManager {
 public:
  // ---- Events
  static engine::Event<>& onShowInterstitial();      // a placement request, behind the cooldown
  static engine::Event<>& onTestShowInterstitial();  // the same without the cooldown test
  static engine::Event<>& onResetCycle();            // the run's cycle from its first element
  // Open (true) or close (false) that window.
  static engine::Event<const InterstitialWindowPtr&, bool>& onActivateInterstitialWindow();

  // ---- Raisers
  static void ShowInterstitial();
  static void ShowTestInterstitial();
  static void ResetCycle();
  static void ActivateInterstitialWindow(const InterstitialWindowPtr& interstitialObject, bool status);
};

}  // namespace GameDev::InterstitialManager
