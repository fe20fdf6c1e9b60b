/*
 * Holds no reference to the window, since both calls are static.
 */
#include "map/ErrorButton.h"

#include "map/ErrorScreen.h"
#include "map/UISoundPlayer.h"

void ErrorButton::OnClick() {
  UISoundPlayer::Play();
  ErrorScreen::Close();
}
