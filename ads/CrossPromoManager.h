// CrossPromoManager: closes the cross-promotion window with its cooldown.
//
// Every manager subscribes its handlers to two static events when created and removes them
// when destroyed (not when disabled: a closed window's manager still hears them).
// - HideInterstitial(): each manager with crossPromoInterstitialData sends the hub's close
//   order for that data's window, then starts the global cooldown with its interval
//   (InterstitialTimerManager::AddTime); without data it logs the error
//   "Нет InterstitialObject" and nothing closes.
// - ShowInterstitial(): each manager with data sends the hub's open order for its window,
//   without the scheduler. Nothing in the app calls it.
//
// Lines go straight to the engine log. Main thread only. Statics::ResetAll drops the
// events' subscribers.
#pragma once

#include "ads/InterstitialData.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"

namespace GameDev::InterstitialManager::Extensions {

class CrossPromoManager : public engine::Component {
 public:
  InterstitialDataPtr crossPromoInterstitialData;  // the interstitial whose window this is

  static void HideInterstitial();
  static void ShowInterstitial();

 protected:
  void OnCreated() override;
  void OnDestroy() override;

 private:
  static engine::Event<>& onShowInterstitial();
  static engine::Event<>& onHideInterstitial();
  void OnShow();
  void OnHide();
};

}  // namespace GameDev::InterstitialManager::Extensions
