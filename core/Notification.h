// Notification: component base of a transient notice, shown or hidden when the static bus
// names its type.
//
//   Notification::ShowNotification().Raise(NotificationType::NoInternet);
//
// - A notice is on the bus from its creation (OnCreated) to its destruction (OnDestroy); a
//   subclass overriding either calls the base first. Destroyed notices are never called.
// - Raising with no notice alive does nothing; anyone may raise.
// - Main thread only. Statics::ResetAll empties the bus.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Object.h"

namespace GameDev::Notifications {

enum class NotificationType { NoInternet = 0 };

class Notification : public engine::Component {
 public:
  // The bus: every live notice of the given type shows (Show) or hides (Hide).
  static engine::Event<NotificationType>& ShowNotification();
  static engine::Event<NotificationType>& HideNotification();

  virtual NotificationType type() const = 0;  // the type this notice answers to
  virtual void Show() = 0;
  virtual void Hide() = 0;

 protected:
  void OnCreated() override;
  void OnDestroy() override;

 private:
  void OnShowNotification(NotificationType t);
  void OnHideNotification(NotificationType t);
};

}  // namespace GameDev::Notifications
