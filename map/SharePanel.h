// SharePanel, ShareButton, ShareCloseButton: the share pop-up (the template `share` of
// WindowData), from which the user saves the picture of the map (GLD::UI::ShareButton
// inside it calls ShareController::Share; that is another class of the same short name).
//
// - Open: nothing while a window is the instance; otherwise the template is instantiated
//   under SceneCanvas::Instance and its SharePanel becomes the instance at once
//   (WindowContract, registered right after the build). A new window fires its animator
//   trigger "Reveal" and raises WindowOpen.
// - Close: nothing without an instance; otherwise, in this order, WindowClose, Kotik::Show,
//   the trigger "Hide", and a routine that destroys the window after 1 s of game time
//   (scaled). Until then the instance stays set: an Open does nothing and another Close
//   runs the steps again.
// - ShareButton: click sound, then Open. ShareCloseButton: click sound, then Close.
//
// Main thread only. Statics::ResetAll drops the events' subscribers.
#pragma once

#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/time/Routine.h"
#include "map/ButtonHandler.h"

class SharePanel : public Singleton<SharePanel> {
 public:
  static constexpr double kHideSeconds = 1.0;  // game time from Close to the destroy

  static engine::Event<>& WindowOpen();
  static engine::Event<>& WindowClose();

  static void Open();
  static void Close();
  void OpenNonStatic() { Open(); }  // for a button binding in the scene

 protected:
  void OnCreated() override;

 private:
  void Dismiss();
  engine::Routine DestroyAfterHide();
};

class ShareButton : public ButtonHandler {
 public:
  void OnClick() override;
};

class ShareCloseButton : public ButtonHandler {
 public:
  void OnClick() override;
};
