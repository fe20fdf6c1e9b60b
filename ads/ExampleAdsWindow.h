// ExampleAdsWindow: the interstitial window that shows a network interstitial through the
// events facade (QBEvents::Ad::Interstitial).
//
// - Enabled (the controller opened it): listens to the facade's Closed (OnClose) and
//   Impression (OnShow), hides `simulationWindow`, then shows the ad when one is ready;
//   otherwise it calls "CloseWithoutAddTime" by name 0.5 s of game time later (so a time
//   scale of 0 holds it): a close order for its data's window, no cooldown.
// - OnShow pauses the audio listener; OnClose resumes it and closes the window with its
//   data's cooldown (CloseWindow).
// - Disabled: stops listening.
// Its data must name the window it sits in, or its close orders close nothing.
//
// Main thread only.
#pragma once

#include "ads/InterstitialData.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"

class ExampleAdsWindow : public engine::Component {
 public:
  static constexpr const char* kCloseWithoutAddTime = "CloseWithoutAddTime";
  static constexpr double kFallbackCloseSeconds = 0.5;

  engine::Ref<engine::Button> closeButton;        // not used
  engine::Ref<engine::Object> simulationWindow;   // may be none
  GameDev::InterstitialManager::InterstitialDataPtr interstitialData;

  virtual void OnShow();
  virtual void OnClose();
  // A close order for this window, then its data's cooldown.
  void CloseWindow();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CloseWithoutAddTime();
  void Unsubscribe();
};
