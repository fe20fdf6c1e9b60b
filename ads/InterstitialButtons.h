// Button views for the window templates and test screens of the app's own interstitial
// windows, each acting on a click of the button on its object (AbstractButtonView).
//
// - InterstitialButton: opens (Open) or closes (Close) `interstitialWindow` through the hub;
//   without a window it does nothing. A close through it starts no cooldown: templates put a
//   TimeButton beside it.
// - TimeButton: starts the global cooldown with its data's interval.
// - ResetButton: starts the run's cycle again from its first element.
//
// Main thread only.
#pragma once

#include "ads/InterstitialData.h"
#include "core/AbstractButtonView.h"

namespace GameDev::InterstitialManager {

enum class InterstitialAction { Open = 0, Close = 1 };

class InterstitialButton : public GameDev::Extensions::AbstractButtonView {
 public:
  InterstitialWindowPtr interstitialWindow;
  InterstitialAction interstitialAction = InterstitialAction::Open;

 protected:
  void OnButtonClicked() override;
};

class TimeButton : public GameDev::Extensions::AbstractButtonView {
 public:
  InterstitialDataPtr interstitialData;

 protected:
  void OnButtonClicked() override;
};

class ResetButton : public GameDev::Extensions::AbstractButtonView {
 protected:
  void OnButtonClicked() override;
};

}  // namespace GameDev::InterstitialManager
