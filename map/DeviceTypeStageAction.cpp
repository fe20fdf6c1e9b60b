/*
 * Sorts the screen into a device class by its proportions and raises the matching scene event. The
 * class is taken in OnCreated and used in Start, and static fields keep the last answer for an
 * unchanged screen size.
 */
#include "map/DeviceTypeStageAction.h"

#include <cmath>

#include "engine/base/Statics.h"
#include "engine/device/Device.h"

int DeviceTypeStageAction::lastWidth = 0;
int DeviceTypeStageAction::lastHeight = 0;
DeviceTypeStageAction::Device DeviceTypeStageAction::lastDevice = DeviceTypeStageAction::Device::Other;

GL_STATIC_RESET([] {
  DeviceTypeStageAction::lastWidth = 0;
  DeviceTypeStageAction::lastHeight = 0;
  DeviceTypeStageAction::lastDevice = DeviceTypeStageAction::Device::Other;
});

namespace {

bool Near(float ratio, float target) { return std::fabs(ratio - target) < 0.1f; }

}  // namespace

DeviceTypeStageAction::Device DeviceTypeStageAction::GetDeviceType() {
  const int w = engine::Device::ScreenWidth();
  const int h = engine::Device::ScreenHeight();
  if (w == lastWidth && h == lastHeight) return lastDevice;
  lastWidth = w;
  lastHeight = h;
  const float width = static_cast<float>(w), height = static_cast<float>(h);
  const float r = width / height;
  // The order matters where the bands overlap: 1048 x 1600 gives 0.655, within 0.1 of both 0.75
  // and 0.5625, and counts as Ipad because that test comes first.
  if (Near(r, 4.0f / 3.0f) || Near(r, 0.75f))
    lastDevice = Device::Ipad;
  else if (Near(r, 16.0f / 9.0f) || Near(r, 0.5625f))
    lastDevice = Device::Iphone;
  else if (2 * width < height || 2 * height < width)
    lastDevice = Device::IphoneX;
  else
    lastDevice = Device::Iphone;
  return lastDevice;
}

void DeviceTypeStageAction::OnCreated() { device = GetDeviceType(); }

void DeviceTypeStageAction::Start() {
  // Uses the class stored at creation, so a resize in between does not change which event fires.
  switch (device) {
    case Device::Iphone: ActionIfIphone.Raise(); break;
    case Device::IphoneX: ActionIfIphoneX.Raise(); break;
    case Device::Ipad: ActionIfIpad.Raise(); break;
    case Device::Other: ActionIfOther.Raise(); break;
  }
}
