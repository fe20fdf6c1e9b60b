// The banner's close-cross handlers, and EnableCross, which asks for the cross.
//
// - AbstractBottomCrossHandler: from its first run to its destruction, every cross click
//   (Ad::CrossClicked) calls CrossButtonClicked; it is not tied to being enabled.
// - CustomBottomCrossHandler: a click raises CustomEvent (a scene event) when it is set.
// - CrossClickedOffer: a click opens `interstitialWindow` through the hub
//   (InterstitialWindow::ActivateInterstitialWindow(true)), without the scheduler and its
//   cooldown; without a window it does nothing.
// - EnableCross: at its first run, Ad::EnableCross(false) and a target frame rate of 45
//   (engine::Application::SetTargetFrameRate, which the window host paces to).
//
// Main thread only.
#pragma once

#include "ads/InterstitialData.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"

namespace GameDev::Extensions {

class AbstractBottomCrossHandler : public engine::Component {
 public:
  virtual void CrossButtonClicked() = 0;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace GameDev::Extensions

class CustomBottomCrossHandler : public GameDev::Extensions::AbstractBottomCrossHandler {
 public:
  engine::Event<> CustomEvent;
  void CrossButtonClicked() override;
};

class CrossClickedOffer : public GameDev::Extensions::AbstractBottomCrossHandler {
 public:
  GameDev::InterstitialManager::InterstitialWindowPtr interstitialWindow;
  void CrossButtonClicked() override;
};

class EnableCross : public engine::Component {
 public:
  static constexpr int kTargetFrameRate = 45;

 protected:
  void Start() override;
};
