/*
 * Requests the consent content straight from Start or through a subscription to EndInit, which is
 * removed on the first run and again on destruction.
 */
#include "events/GPDRHandler.h"

#include "core/CustomResourcesManager.h"
#include "events/Policy.h"

using CustomCode::CustomResourcesManager;

void GPDRHandler::Start() {
  if (CustomResourcesManager::isInit) GetQBEventsPolicy();
  else CustomResourcesManager::EndInit().Add(this, &GPDRHandler::GetQBEventsPolicy);
}

void GPDRHandler::GetQBEventsPolicy() {
  CustomResourcesManager::EndInit().Remove(this, &GPDRHandler::GetQBEventsPolicy);
  if (asked_) return;
  // Set before the call, so a second call arriving while the content is being requested returns
  // above.
  asked_ = true;
  QBEvents::Policy::ShowPolicyContent();
  SetEnabled(false);
}

void GPDRHandler::OnDestroy() { CustomResourcesManager::EndInit().Remove(this, &GPDRHandler::GetQBEventsPolicy); }
