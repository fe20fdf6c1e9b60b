// DeviceTypeChecker: the screen class code asks for (the banner tweak of the events bridge),
// read from the screen on every call, nothing cached. With r = width / height as floats, in
// this order:
//   1. r nearly 4/3 (a difference below a millionth of the larger value): Ipad;
//   2. r nearly 16/9: Iphone;
//   3. width > 2 x height, in whole pixels: IphoneX;
//   4. the build parameters are read and their innerID contains "amazon" (case-sensitive):
//      Amazon (without build parameters there is no match);
//   5. otherwise Other.
// Main thread only.
#pragma once

#include "engine/scene/Object.h"

class DeviceTypeChecker : public engine::Component {
 public:
  enum class DeviceType { Iphone = 0, IphoneX = 1, Ipad = 2, Amazon = 3, Other = 4 };

  DeviceType type = DeviceType::Iphone;  // set in the scene; the operations do not read it

  static DeviceType GetDeviceType();
};
