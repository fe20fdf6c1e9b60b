/*
 * Ties the shared cross-click event to whatever reaction a subclass supplies. The base registers
 * its virtual CrossButtonClicked in Start and removes the same object and method pair in
 * OnDestroy, so a subclass only has to write the reaction.
 */
#include "ads/AbstractBottomCrossHandler.h"

#include "engine/device/Device.h"
#include "events/Ad.h"

namespace GameDev::Extensions {

void AbstractBottomCrossHandler::Start() {
  QBEvents::Ad::CrossClicked().Add(this, &AbstractBottomCrossHandler::CrossButtonClicked);
}

void AbstractBottomCrossHandler::OnDestroy() {
  QBEvents::Ad::CrossClicked().Remove(this, &AbstractBottomCrossHandler::CrossButtonClicked);
}

}  // namespace GameDev::Extensions

void CustomBottomCrossHandler::CrossButtonClicked() {
  if (CustomEvent.HasSubscribers()) CustomEvent.Raise();
}

void CrossClickedOffer::CrossButtonClicked() {
  if (interstitialWindow) interstitialWindow->ActivateInterstitialWindow(true);
}

void EnableCross::Start() {
  QBEvents::Ad::EnableCross(false);
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
}
