// SettingsPanel, SettingsButton, SettingsCloseButton: the settings pop-up (the template
// `settings` of WindowData), which holds the two sound switches.
//
// - Open: nothing while a window is the instance; otherwise the template is instantiated
//   under SceneCanvas::Instance and its SettingsPanel becomes the instance at once
//   (WindowContract, registered right after the build). A new window fires its animator
//   trigger "Reveal".
// - Close: nothing without an instance; otherwise, in this order, Kotik::Show, the
//   trigger "Hide", and a routine that destroys the window after 1 s of game time
//   (scaled: it waits while the time scale is 0). Until then the instance stays set, so
//   an Open does nothing and another Close runs the three steps again.
// - SettingsButton: click sound, then Open. SettingsCloseButton: click sound, then Close.
//
// Main thread only.
#pragma once

#include "core/Singleton.h"
#include "engine/time/Routine.h"
#include "map/ButtonHandler.h"

class SettingsPanel : public Singleton<SettingsPanel> {
 public:
  static constexpr double kHideSeconds = 1.0;  // game time from Close to the destroy

  static void Open();
  static void Close();

 protected:
  void OnCreated() override;

 private:
  void Dismiss();
  engine::Routine DestroyAfterHide();
};

class SettingsButton : public ButtonHandler {
 public:
  void OnClick() override;
};

class SettingsCloseButton : public ButtonHandler {
 public:
  void OnClick() override;
};
