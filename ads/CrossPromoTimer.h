// CrossPromoTimer and its two tickers in the cross-promotion window: the countdown
// (CrossPromoTimerManager) and the close cross (CrossPromoCrossManager).
//
// - A ticker, when enabled (each opening of its window): crossTimer becomes a deadline
//   TimerOptions::crossTime seconds of real time from now (15 without options); a running
//   tick routine stops; a new one ticks (Timer()) at once and then every TEST_DELAY second
//   of real time, so neither the time scale nor a pause holds it; disabling stops it.
//   "rest" is the deadline less now; it counts as over from 0 (within the deadline's
//   microsecond of slack, TimerManager.h).
// - Countdown tick: while rest is above 0 its canvas group shows (alpha 1), the text the
//   whole number nearest to rest (a half to the even one, digits only, whatever the
//   locale) and the filler's fill amount rest / crossTime; once over the group hides and
//   the text and fill keep their last values.
// - Cross tick: over, its canvas group shows and is interactable; before, alpha 0 and not
//   interactable. When created it takes the canvas group and the button of its object and
//   the CrossPromoWindow among its parents, and adds its click handler (removed when
//   destroyed). A click acts by CrossOptions::crossAction, read at the click:
//     offer    CrossPromoManager::HideInterstitial(), then the hub's open order for
//              offerPopupWindow (it opens at once, without the cooldown); without one the
//              error "Нет окна для оффера попапа"
//     market   the first click (currentClickCount 0) counts 1 and opens the link
//              (CrossPromoWindow::DownloadApplication); later ones, the count at
//              MAX_CLICK_COUNT, HideInterstitial()
//     close and every other value: HideInterstitial()
//   Disabled (its window closed): the ticker stops and the count goes back to 0.
//
// Lines go straight to the engine log. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "ads/CrossPromoOptions.h"
#include "ads/InterstitialData.h"
#include "ads/TimerManager.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace GameDev::InterstitialManager::Extensions {

class CrossPromoWindow;

class CrossPromoTimer : public engine::Component {
 public:
  static constexpr double TEST_DELAY = 1.0;  // seconds of real time between ticks

  std::shared_ptr<TimerOptions> timerOptions;  // may be none
  TimerManager crossTimer;                     // the countdown's deadline

  virtual void Timer() = 0;  // one tick
  int CrossTime() const;     // the options' crossTime, 15 without them

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Ticks();
  engine::RoutineHandle ticks_;
};

class CrossPromoTimerManager : public CrossPromoTimer {
 public:
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::Image> timerFillerText;  // filled by the rest of the countdown

  void Timer() override;
  // The whole number nearest to `seconds`, a half to the even one, as decimal digits.
  static std::string RoundedSeconds(double seconds);

 protected:
  void OnCreated() override;

 private:
  engine::Ref<engine::CanvasGroup> group_;
};

class CrossPromoCrossManager : public CrossPromoTimer {
 public:
  static constexpr int MAX_CLICK_COUNT = 1;

  int currentClickCount = 0;
  std::shared_ptr<CrossOptions> crossOptions;  // may be none: close
  InterstitialWindowPtr offerPopupWindow;      // may be none

  void Timer() override;

 protected:
  void OnCreated() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnCrossClicked();
  engine::Ref<engine::CanvasGroup> group_;
  engine::Ref<engine::Button> crossButton_;
  engine::Ref<CrossPromoWindow> crossPromoWindow_;
};

}  // namespace GameDev::InterstitialManager::Extensions
