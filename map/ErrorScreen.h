// ErrorScreen: the modal error window (the template `error` of WindowData): a message
// that a photo could not be loaded or saved, and an ErrorButton that closes it.
//
// - Open: opens the window unless one is open (WindowContract, registered when created:
//   the window's ErrorScreen makes itself the instance in its OnCreated). Close: closes the
//   open one at once. StateChange is raised by both (true on open, false on close), only
//   when the window really opens or closes.
// - Main thread only. Statics::ResetAll drops StateChange's subscribers.
#pragma once

#include "core/Singleton.h"
#include "engine/base/Event.h"

class ErrorScreen : public Singleton<ErrorScreen> {
 public:
  static engine::Event<bool>& StateChange();

  static void Open();
  static void Close();

 protected:
  void OnCreated() override;
};
