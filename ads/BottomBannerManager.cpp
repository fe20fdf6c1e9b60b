/*
 * Keeps one shared wish for the banner and sends it out at each enabling or disabling of a
 * manager, which swaps its own wish with the shared one.
 */
#include "ads/BottomBannerManager.h"

#include "engine/base/Statics.h"
#include "events/Ad.h"

namespace GameDev::InterstitialManager {

bool BottomBannerManager::currentActivity = true;
GL_STATIC_RESET([] { BottomBannerManager::currentActivity = true; });

void BottomBannerManager::BannerVisible() {
  QBEvents::Ad::Banner::SetBannerVisible(currentActivity);
  if (currentActivity) QBEvents::Ad::EnableCross(false);
}

void BottomBannerManager::OnEnable() { Want(bottomBannerOnEnable == BottomBannerOnEnable::Show); }

void BottomBannerManager::OnDisable() { Want(previousActivity); }

void BottomBannerManager::Want(bool visible) {
  // `visible` is a copy, so OnDisable can pass previousActivity although it is overwritten here.
  previousActivity = currentActivity;
  currentActivity = visible;
  BannerVisible();
}

}  // namespace GameDev::InterstitialManager
