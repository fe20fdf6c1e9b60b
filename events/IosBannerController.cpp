/*
 * Hides the banner from Start on the IphoneX screen class and returns early on any other.
 */
#include "events/IosBannerController.h"

#include "engine/base/Log.h"
#include "events/Ad.h"
#include "map/DeviceTypeChecker.h"

void IosBannerController::Start() {
  if (DeviceTypeChecker::GetDeviceType() != DeviceTypeChecker::DeviceType::IphoneX) return;
  QBEvents::Ad::Banner::SetBannerVisible(false);
  engine::Debug::Log("SetBannerVisible false");
}
