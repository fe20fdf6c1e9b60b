// Ad: the facade of the plug-in's ads, with its nested Banner, Interstitial and
// RewardedVideo. Requests pass to the dispatcher (NativeBridge.h) and answer what it
// answers; what the plug-in reports comes back as the static events below, raised by the
// events component's message handlers (QBEvents.h). Each event has a public raiser that
// raises it when it has subscribers.
//
// The banner's close cross: EnableCross asks the plug-in to show it and report its clicks
// (at once when the events component has started, else when it starts); with the lock
// required only the first click is passed on until UnlockCross. The three flags are the
// facade's only state. Main thread only; Statics::ResetAll clears the flags and events.
#pragma once

#include "engine/base/Event.h"

namespace QBEvents {

class Ad {
 public:
  // ---- Events
  static engine::Event<>& Unknown();
  static engine::Event<>& CrossClicked();
  static void OnAdUnknownEvent();
  // A banner cross click (the message "onCrossClicked"), under the lock.
  static void OnCrossClicked();

  // ---- The banner's close cross
  static void EnableCross(bool lockRequired);
  static void UnlockCross();
  static bool enableCrossRequired;  // asked for before the events component started
  static bool crossLockRequired;    // clicks lock the cross
  static bool crossIsLocked;        // a click was taken and the lock holds

  class Banner {
   public:
    static void SetBannerVisible(bool value);
    // The width and height in pixels; an answer of 0 is asked for once more.
    static int GetBannerWidth();
    static int GetBannerHeight();
  };

  class Interstitial {
   public:
    static bool IsReady();
    static bool IsCommercialReady();
    static bool setInterstitialDelay(int seconds);
    static int getCurrentInterstitialDelay();
    static void Show();
    static int TimeAfterInterstitial();

    static engine::Event<>& Ready();
    static engine::Event<>& CommercialReady();
    static engine::Event<>& Impression();
    static engine::Event<>& Closed();
    static engine::Event<>& Unknown();
    static void OnReadyEvent();
    static void OnCommercialReady();
    static void OnImpressionEvent();
    static void OnClosedEvent();
    static void OnUnknownEvent();
  };

  class RewardedVideo {
   public:
    static bool IsReady();
    static void Show();

    static engine::Event<>& Ready();
    static engine::Event<>& Impression();
    static engine::Event<>& Closed();
    static engine::Event<>& Unknown();
    static engine::Event<int>& Success();  // the reward
    static void OnReadyEvent();
    static void OnImpressionEvent();
    static void OnClosedEvent();
    static void OnUnknownEvent();
    static void OnSuccessEvent(int reward);
  };
};

}  // namespace QBEvents
