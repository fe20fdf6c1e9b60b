// FixElementPosition: an element's anchored position per screen class.
//
// At its first run it takes its own rectangle and remembers its anchored position as
// _defaultPosition. Every frame it sets the anchored position to the first that applies
// of _iphonePosition (isActiveIphone and the class Iphone), _iphoneXPosition, _ipadPosition,
// _amazonPosition (likewise), else _defaultPosition; the class is
// DeviceTypeChecker::GetDeviceType, read again each frame.
// Main thread only.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

class FixElementPosition : public engine::Component {
 public:
  engine::Vector2 _defaultPosition;
  bool isActiveIphone = false;
  engine::Vector2 _iphonePosition;
  bool isActiveIphoneX = false;
  engine::Vector2 _iphoneXPosition;
  bool isActiveIpad = false;
  engine::Vector2 _ipadPosition;
  bool isActiveAmazon = false;
  engine::Vector2 _amazonPosition;
  engine::Ref<engine::RectFrame> rect;

 protected:
  void Start() override;
  void Update() override;
};
