// BottomBannerManager: the native banner's visibility per screen. A screen's manager asks
// for its wanted state while the screen is enabled and gives the state back when it is
// disabled, so stacked screens restore one another in reverse order.
//
// - Enabled: previousActivity = currentActivity; currentActivity = (bottomBannerOnEnable
//   is Show); BannerVisible().
// - Disabled: the same with previousActivity as the wanted state (previousActivity then
//   holds what was wanted while it was enabled).
// - BannerVisible: Ad.Banner::SetBannerVisible(currentActivity) and, when visible,
//   Ad::EnableCross(false) (the banner's close cross, without the click lock).
// currentActivity is one value for every manager of the process (initially true).
//
// Main thread only. Statics::ResetAll makes currentActivity true again.
#pragma once

#include "engine/scene/Object.h"

namespace GameDev::InterstitialManager {

enum class BottomBannerOnEnable { Show = 0, Hide = 1 };

class BottomBannerManager : public engine::Component {
 public:
  BottomBannerOnEnable bottomBannerOnEnable = BottomBannerOnEnable::Hide;
  bool previousActivity = true;
  static bool currentActivity;  // the banner is wanted

  virtual void BannerVisible();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Want(bool visible);
};

}  // namespace GameDev::InterstitialManager
