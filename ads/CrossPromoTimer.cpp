/*
 * Runs a repeating tick against a real-time deadline and lets two subclasses draw the result: one
 * shows the countdown while time remains, the other reveals the cross once it has run out. Each
 * ticker owns its deadline, so the two agree because they are enabled together and read the same
 * crossTime. A click on the cross then leaves through CrossPromoManager, the hub or
 * CrossPromoWindow.
 */
#include "ads/CrossPromoTimer.h"

#include <cmath>

#include "ads/CrossPromoManager.h"
#include "ads/CrossPromoWindow.h"
#include "ads/InterstitialEventManager.h"
#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace GameDev::InterstitialManager::Extensions {

// ---- CrossPromoTimer

int CrossPromoTimer::CrossTime() const { return timerOptions ? timerOptions->crossTime : TimerOptions{}.crossTime; }

void CrossPromoTimer::OnEnable() {
  // Set before the routine starts, because Ticks calls Timer before its first wait and would
  // otherwise read the deadline of the previous opening.
  crossTimer.AddTime(CrossTime());
  StopRoutine(ticks_);
  ticks_ = StartRoutine(Ticks());
}

void CrossPromoTimer::OnDisable() { StopRoutine(ticks_); }

// Tick k at k seconds from the start, so the tick at crossTime sees the deadline over.
engine::Routine CrossPromoTimer::Ticks() {
  double next = engine::Time::realTime();
  while (true) {
    Timer();
    // Advances from the last target, not from the moment of waking, so delays do not add up: after
    // a start at 100.0, a wake at 101.3 still aims at 102.0.
    next += TEST_DELAY;
    co_await engine::WaitRealUntil(next);
  }
}

// ---- CrossPromoTimerManager

std::string CrossPromoTimerManager::RoundedSeconds(double seconds) {
  // In the rounding mode the app never changes: to the nearest, a half to the even one.
  return std::to_string(static_cast<long long>(std::nearbyint(seconds)));
}

void CrossPromoTimerManager::OnCreated() { group_ = GetComponent<engine::CanvasGroup>(); }

void CrossPromoTimerManager::Timer() {
  const bool over = crossTimer.TimeIsOver();
  if (group_) group_->alpha = over ? 0.0f : 1.0f;
  if (over) return;
  const float rest = crossTimer.RestOfTime();
  if (timerText) timerText->SetText(RoundedSeconds(rest));
  // Read afresh at each tick from options that other code can write, so it may differ from the
  // length the deadline was built on; the test below keeps a zero from dividing. With 15 and a
  // rest of 6 the fill is 0.4.
  const int length = CrossTime();
  if (timerFillerText) timerFillerText->SetFillAmount(length > 0 ? rest / static_cast<float>(length) : 0.0f);
}

// ---- CrossPromoCrossManager

void CrossPromoCrossManager::OnCreated() {
  group_ = GetComponent<engine::CanvasGroup>();
  crossButton_ = GetComponent<engine::Button>();
  crossPromoWindow_ = FindInParents<CrossPromoWindow>();
  if (crossButton_) crossButton_->onClick.Add(this, &CrossPromoCrossManager::OnCrossClicked);
}

void CrossPromoCrossManager::OnDisable() {
  // This override replaces the base version, so without this call the ticks would go on after the
  // window closes.
  CrossPromoTimer::OnDisable();
  currentClickCount = 0;
}

void CrossPromoCrossManager::OnDestroy() {
  if (crossButton_) crossButton_->onClick.Remove(this, &CrossPromoCrossManager::OnCrossClicked);
}

void CrossPromoCrossManager::Timer() {
  const bool over = crossTimer.TimeIsOver();
  if (!group_) return;
  group_->alpha = over ? 1.0f : 0.0f;
  // Alpha only hides the group; this is what keeps an unseen cross from being clicked.
  group_->interactable = over;
}

void CrossPromoCrossManager::OnCrossClicked() {
  const CrossAction action = crossOptions ? crossOptions->crossAction : CrossAction::close;
  if (action == CrossAction::offer) {
    CrossPromoManager::HideInterstitial();
    if (offerPopupWindow) InterstitialEventManager::ActivateInterstitialWindow(offerPopupWindow, true);
    else engine::Debug::LogError("Нет окна для оффера попапа");
  } else if (action == CrossAction::market) {
    if (currentClickCount == 0) {
      currentClickCount = 1;
      if (crossPromoWindow_) crossPromoWindow_->DownloadApplication();
    } else if (currentClickCount >= MAX_CLICK_COUNT) {
      CrossPromoManager::HideInterstitial();
    }
  } else {
    CrossPromoManager::HideInterstitial();
  }
}

}  // namespace GameDev::InterstitialManager::Extensions
