// ButtonHandler: abstract base of the app's simple buttons. A pointer click on the
// button's element (a graphic on its object or below it) calls OnClick and nothing else;
// the base plays no sound. A derived button with a click sound calls UISoundPlayer::Play
// first in its OnClick, then acts.
#pragma once

#include "engine/ui/EventSystem.h"
#include "engine/scene/Object.h"

class ButtonHandler : public engine::Component, public engine::IPointerClickHandler {
 public:
  // The pointer-click handler: OnClick only.
  void OnPointerClick(engine::PointerEventData& eventData) override;
  // What the button does when clicked.
  virtual void OnClick() = 0;
};
