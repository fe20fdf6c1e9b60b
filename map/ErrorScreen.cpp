/*
 * Leaves opening and closing to WindowContract and passes the same static event to both calls.
 */
#include "map/ErrorScreen.h"

#include "engine/base/Statics.h"
#include "map/WindowContract.h"

// Built on first use, so a caller during static initialisation still gets a constructed event.
engine::Event<bool>& ErrorScreen::StateChange() {
  static engine::Event<bool> event;
  return event;
}
GL_STATIC_RESET([] { ErrorScreen::StateChange().Clear(); });

void ErrorScreen::Open() {
  WindowContract::Open<ErrorScreen>(&WindowData::error, "ErrorScreen", "error", &StateChange(),
                                    WindowContract::Registration::WhenCreated);
}

void ErrorScreen::Close() { WindowContract::Close<ErrorScreen>(&StateChange()); }

void ErrorScreen::OnCreated() { SetSingleton(this); }
