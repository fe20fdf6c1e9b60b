// DeviceTypeStageAction: the screen class for the scene, which fires one of four events
// wired in the scene at the component's first run.
//
// GetDeviceType: w x h is the screen in pixels. The same size as the last call answers the
// last answer (lastWidth, lastHeight, lastDevice: statics for the run). Otherwise, with
// r = w / h as floats and strict tolerances (a difference of exactly 0.1 does not match),
// so both orientations count:
//   Ipad    when |r - 4/3| < 0.1 or |r - 0.75| < 0.1;
//   Iphone  when |r - 16/9| < 0.1 or |r - 0.5625| < 0.1;
//   IphoneX when 2 w < h or 2 h < w;
//   Iphone  otherwise (never Other: a 2160 x 1080 screen, exactly 2 : 1, is Iphone here,
//           while DeviceTypeChecker calls it Other).
// When created, `device` = GetDeviceType(); at its first run it raises ActionIfIphone,
// ActionIfIphoneX, ActionIfIpad or ActionIfOther for that class.
// Main thread only; a statics reset forgets the last answer.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Object.h"

class DeviceTypeStageAction : public engine::Component {
 public:
  enum class Device { Iphone = 0, IphoneX = 1, Ipad = 2, Other = 3 };

  engine::Event<> ActionIfIphone;
  engine::Event<> ActionIfIphoneX;
  engine::Event<> ActionIfIpad;
  engine::Event<> ActionIfOther;
  Device device = Device::Iphone;

  static int lastWidth;
  static int lastHeight;
  static Device lastDevice;

  static Device GetDeviceType();

 protected:
  void OnCreated() override;
  void Start() override;
};
