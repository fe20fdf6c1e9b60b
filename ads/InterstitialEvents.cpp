/*
 * Holds the process-wide event hub and the cooldown timer behind the static calls. Both live in
 * function-local statics built on first use, so callers do not depend on initialisation order. A
 * window order passes from the asset to the raiser and on to the event's subscribers, while a data
 * asset's interval goes to the one shared timer.
 */
#include "ads/InterstitialData.h"
#include "ads/InterstitialEventManager.h"
#include "ads/TimerManager.h"
#include "engine/base/Statics.h"
#include "engine/time/Time.h"

namespace GameDev::InterstitialManager {

namespace {

struct Hub {
  engine::Event<> show, testShow, resetCycle;
  engine::Event<const InterstitialWindowPtr&, bool> activateWindow;
};
Hub& H() {
  static Hub hub;
  return hub;
}

std::unique_ptr<TimerManager>& CoolDown() {
  static std::unique_ptr<TimerManager> timer;
  return timer;
}

GL_STATIC_RESET([] {
  // Assigned in place, so references handed out by the event accessors stay valid; the timer is
  // destroyed instead, and its next use makes a new one.
  H() = Hub{};
  CoolDown().reset();
});

}  // namespace

// ---- Data assets

void InterstitialWindow::ActivateInterstitialWindow(bool status) {
  InterstitialEventManager::ActivateInterstitialWindow(shared_from_this(), status);
}

void InterstitialData::AddTime() const { InterstitialTimerManager::AddTime(interval_); }

// ---- Hub

engine::Event<>& InterstitialEventManager::onShowInterstitial() { return H().show; }
engine::Event<>& InterstitialEventManager::onTestShowInterstitial() { return H().testShow; }
engine::Event<>& InterstitialEventManager::onResetCycle() { return H().resetCycle; }
engine::Event<const InterstitialWindowPtr&, bool>& InterstitialEventManager::onActivateInterstitialWindow() {
  return H().activateWindow;
}

void InterstitialEventManager::ShowInterstitial() {
  if (H().show.HasSubscribers()) H().show.Raise();
}
void InterstitialEventManager::ShowTestInterstitial() {
  if (H().testShow.HasSubscribers()) H().testShow.Raise();
}
void InterstitialEventManager::ResetCycle() {
  if (H().resetCycle.HasSubscribers()) H().resetCycle.Raise();
}
void InterstitialEventManager::ActivateInterstitialWindow(const InterstitialWindowPtr& interstitialObject, bool status) {
  if (H().activateWindow.HasSubscribers()) H().activateWindow.Raise(interstitialObject, status);
}

// ---- Timers

TimerManager::TimerManager() : currentTime(engine::Time::realTime()) {}

// Sets a new end time rather than extending the old one: 60 at clock 100 ends at 160, and a
// further 20 at clock 130 ends at 150, earlier than before.
void TimerManager::AddTime(int seconds) { currentTime = engine::Time::realTime() + seconds; }

// Negative once the end has passed.
float TimerManager::RestOfTime() const { return static_cast<float>(currentTime - engine::Time::realTime()); }

TimerManager& InterstitialTimerManager::currentInterstitialCoolDown() {
  if (!CoolDown()) CoolDown() = std::make_unique<TimerManager>();
  return *CoolDown();
}

bool InterstitialTimerManager::TimeIsOver() { return currentInterstitialCoolDown().TimeIsOver(); }

void InterstitialTimerManager::AddTime(int time) {
  // Zero or a negative time leaves a running cooldown as it is.
  if (time > 0) currentInterstitialCoolDown().AddTime(time);
}

}  // namespace GameDev::InterstitialManager
