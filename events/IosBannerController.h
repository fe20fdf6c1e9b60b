// IosBannerController: hides the plug-in's banner on the IphoneX screen class
// (DeviceTypeChecker::GetDeviceType: wider than two heights). At its first run, on such a
// screen, it calls Ad::Banner::SetBannerVisible(false) and writes "SetBannerVisible false"
// to the engine log; on other screens it leaves the banner as it is. Main thread only.
#pragma once

#include "engine/scene/Object.h"

class IosBannerController : public engine::Component {
 protected:
  void Start() override;
};
