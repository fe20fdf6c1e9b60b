// BackKey: how the app's screens answer the phone's back key (map/AndroidBackButtonHandler.h:
// the newest handler on screen clicks its button).
//
// - A screen closed by an engine::Button (the country panel's close): a handler on the
//   object that is shown and hidden targets that button, so the back key runs the button's
//   own listeners (the panel saves, then closes).
// - A window closed by a ButtonHandler (settings, share, error, no-internet; any other such
//   window, the popup's KotikButton_No among them, takes the same one call where its
//   template adds the close handler): pointer clicks reach ButtonHandler::OnClick and never
//   a button's listeners, and a listener added to a button a tap reaches would close the
//   window twice. So the window gets a hidden back button that no pointer reaches (no
//   graphic, so never a pointer target), whose one listener is the close button's OnClick,
//   and its handler targets that. Once it has closed the window that way the handler leaves
//   the stack, so the next press belongs to what lies beneath even while the window plays
//   its hide.
// Main thread only; both are called while a template or scene is built.
#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "map/ButtonHandler.h"

namespace app {

// The back key clicks `button` while `shown` is on screen (and no newer handler is).
void BackKeyClicks(engine::Object& shown, engine::Button& button);
// The back key runs close.OnClick() while `window` is on screen (and no newer handler is).
void BackKeyCloses(engine::Object& window, ButtonHandler& close);

}  // namespace app
