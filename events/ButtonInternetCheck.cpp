/*
 * On a click, reads the network state and raises the NoInternet notice only when the network is
 * off.
 */
#include "events/ButtonInternetCheck.h"

#include "core/InternetChecker.h"
#include "core/Notification.h"

void ButtonInternetCheck::OnButtonClicked() {
  using GameDev::Notifications::Notification;
  if (!GameDev::InternetChecker::IsInternetEnabled())
    Notification::ShowNotification().Raise(GameDev::Notifications::NotificationType::NoInternet);
}
