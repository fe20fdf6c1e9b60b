/*
 * Start records the position the element has in the scene, and Update writes a position every
 * frame, so a move made elsewhere lasts only until the next Update.
 */
#include "map/FixElementPosition.h"

#include "map/DeviceTypeChecker.h"

void FixElementPosition::Start() {
  engine::RectFrame& own = engine::RectFrame::Of(gameObject());
  rect = &own;
  // Must be read before the first Update, which may already replace it with a device position.
  _defaultPosition = own.offset();
}

void FixElementPosition::Update() {
  engine::RectFrame* own = rect.get();
  if (!own) return;
  using Type = DeviceTypeChecker::DeviceType;
  const Type type = DeviceTypeChecker::GetDeviceType();
  if (isActiveIphone && type == Type::Iphone)
    own->SetOffset(_iphonePosition);
  else if (isActiveIphoneX && type == Type::IphoneX)
    own->SetOffset(_iphoneXPosition);
  else if (isActiveIpad && type == Type::Ipad)
    own->SetOffset(_ipadPosition);
  else if (isActiveAmazon && type == Type::Amazon)
    own->SetOffset(_amazonPosition);
  else
    own->SetOffset(_defaultPosition);
}
