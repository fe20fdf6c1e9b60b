// AlertView: the no-connection notice, the bus notice of type NoInternet.
//
// Lives on an active object (it joins the notice bus when created) with the notice window
// `WindowNoConnection`, a hidden child, under it. The first notice becomes `instance` and
// survives scene loads; a later one destroys its own object. Show opens the window for
// `timeClose` seconds of real time (so it closes at time scale 0 too); another Show while
// it is up starts the time again. Hide closes it at once.
//
// The map scene places it with Build(), on a root object above the pop-ups.
#pragma once

#include <functional>

#include "core/Notification.h"
#include "engine/scene/Object.h"

class AlertView : public GameDev::Notifications::Notification {
 public:
  using NotificationType = GameDev::Notifications::NotificationType;

  float timeClose = 2;                          // real seconds the window stays up
  engine::Ref<engine::Object> WindowNoConnection;  // the notice window

  static inline engine::Ref<AlertView> instance;
  // Raises ShowNotification(NoInternet), for code that wants the notice up.
  static inline const std::function<void()> callAlertView = [] {
    Notification::ShowNotification().Raise(NotificationType::NoInternet);
  };

  NotificationType type() const override { return NotificationType::NoInternet; }
  void Show() override;
  void Hide() override;

  // The notice: an object "AlertView" under `parent` (a root object when none) carrying the
  // component, and its hidden child "WindowNoConnection" set as the window. The window's
  // look goes on that child.
  static AlertView* Build(engine::Object* parent = nullptr);

 protected:
  void OnCreated() override;

 private:
  engine::Routine CloseAfterTime();
  engine::RoutineHandle closeTimer_;
};
