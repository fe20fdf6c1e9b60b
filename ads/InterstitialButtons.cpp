/*
 * Turns button clicks into orders: window and cycle requests go out through the event hub, while
 * the cooldown is started directly on the data asset.
 */
#include "ads/InterstitialButtons.h"

#include "ads/InterstitialEventManager.h"

namespace GameDev::InterstitialManager {

void InterstitialButton::OnButtonClicked() {
  if (!interstitialWindow) return;
  InterstitialEventManager::ActivateInterstitialWindow(interstitialWindow, interstitialAction == InterstitialAction::Open);
}

void TimeButton::OnButtonClicked() {
  if (interstitialData) interstitialData->AddTime();
}

void ResetButton::OnButtonClicked() { InterstitialEventManager::ResetCycle(); }

}  // namespace GameDev::InterstitialManager
