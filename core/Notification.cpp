/*
 * Connects notices to two static events, one for showing and one for hiding. Every live notice is
 * subscribed to both and filters by its own type.
 */
#include "core/Notification.h"

#include "engine/base/Statics.h"

namespace GameDev::Notifications {

namespace {
// Function-local, so the bus exists by its first use, even during static initialization.
engine::Event<NotificationType>& ShowBus() {
  static engine::Event<NotificationType> bus;
  return bus;
}
engine::Event<NotificationType>& HideBus() {
  static engine::Event<NotificationType> bus;
  return bus;
}
// Drops the subscriptions only; the bus objects stay, so references to them remain valid.
GL_STATIC_RESET([] {
  ShowBus().Clear();
  HideBus().Clear();
});
}  // namespace

engine::Event<NotificationType>& Notification::ShowNotification() { return ShowBus(); }
engine::Event<NotificationType>& Notification::HideNotification() { return HideBus(); }

void Notification::OnCreated() {
  ShowBus().Add(this, &Notification::OnShowNotification);
  HideBus().Add(this, &Notification::OnHideNotification);
}

void Notification::OnDestroy() {
  ShowBus().Remove(this, &Notification::OnShowNotification);
  HideBus().Remove(this, &Notification::OnHideNotification);
}

void Notification::OnShowNotification(NotificationType t) {
  if (t == type()) Show();
}
void Notification::OnHideNotification(NotificationType t) {
  if (t == type()) Hide();
}

}  // namespace GameDev::Notifications
