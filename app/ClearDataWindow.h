// ClearDataWindow: the confirmation in front of clear-all, a pop-up of the window kit: its
// template is instantiated under SceneCanvas::Instance, over everything, one at a time
// (the kit's window contract: Open does nothing while one is open, Close nothing
// without one; the window makes itself the instance when created).
//
// The box asks "Clear all data?" and says what goes. "Cancel" plays the click and closes
// it: nothing changes. "Clear" is the button of GLD::UI::ClearDataButtonHandler
// (DataBase::ClearData: marks, notes, colours and photos of every country); after it, the
// click plays, the window closes and a visited or wanted list on screen is filled again.
//
// How the map scene composes it: the settings window's "Clear all data" button carries
// ClearDataOpenButton (click sound, then Open).
#pragma once

#include "core/Singleton.h"
#include "engine/scene/Object.h"
#include "map/ButtonHandler.h"

namespace app {

// Object names a script or test can find.
inline constexpr const char* kClearDataButtonName = "ClearDataButton";  // in the settings window
inline constexpr const char* kClearDataWindowName = "ClearDataWindow";
inline constexpr const char* kClearDataConfirmName = "ClearButton";
inline constexpr const char* kClearDataCancelName = "CancelButton";

engine::Template ClearDataWindowTemplate();

class ClearDataWindow : public Singleton<ClearDataWindow> {
 public:
  static void Open();
  static void Close();

 protected:
  void OnCreated() override;
};

class ClearDataOpenButton : public ButtonHandler {
 public:
  void OnClick() override;
};

}  // namespace app
