/*
 * Relays the static show and hide requests to the managers alive at that moment, and each turns a
 * request into a window order for its own data. The static calls name no window, so a caller needs
 * no reference to one, but every manager with data answers.
 */
#include "ads/CrossPromoManager.h"

#include "ads/InterstitialEventManager.h"
#include "ads/TimerManager.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"

namespace GameDev::InterstitialManager::Extensions {

namespace {
struct Events {
  engine::Event<> show, hide;
};
Events& E() {
  static Events events;
  return events;
}
GL_STATIC_RESET([] { E() = Events{}; });
}  // namespace

engine::Event<>& CrossPromoManager::onShowInterstitial() { return E().show; }
engine::Event<>& CrossPromoManager::onHideInterstitial() { return E().hide; }

void CrossPromoManager::HideInterstitial() { onHideInterstitial().Raise(); }
void CrossPromoManager::ShowInterstitial() { onShowInterstitial().Raise(); }

void CrossPromoManager::OnCreated() {
  onShowInterstitial().Add(this, &CrossPromoManager::OnShow);
  onHideInterstitial().Add(this, &CrossPromoManager::OnHide);
}

void CrossPromoManager::OnDestroy() {
  onShowInterstitial().Remove(this, &CrossPromoManager::OnShow);
  onHideInterstitial().Remove(this, &CrossPromoManager::OnHide);
}

void CrossPromoManager::OnHide() {
  if (!crossPromoInterstitialData) {
    engine::Debug::LogError("Нет InterstitialObject");
    return;
  }
  InterstitialEventManager::ActivateInterstitialWindow(crossPromoInterstitialData->interstitialWindow, false);
  // The cooldown starts at closing, so the time the window was open does not count towards the
  // interval. OnShow leaves the cooldown alone.
  crossPromoInterstitialData->AddTime();
}

void CrossPromoManager::OnShow() {
  // A show request without data passes silently, while a hide request logs an error.
  if (crossPromoInterstitialData)
    InterstitialEventManager::ActivateInterstitialWindow(crossPromoInterstitialData->interstitialWindow, true);
}

}  // namespace GameDev::InterstitialManager::Extensions
