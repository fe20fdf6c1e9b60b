// ErrorButton: the error window's close button: the click sound, then ErrorScreen::Close.
#pragma once

#include "map/ButtonHandler.h"

class ErrorButton : public ButtonHandler {
 public:
  void OnClick() override;
};
