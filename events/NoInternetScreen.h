// NoInternetScreen, NoInternetButton, NoInternetOnStart: the modal no-internet screen (the
// template `noInternet` of WindowData) with its close button, and what opens it.
//
// - Open: nothing while a screen is the instance; otherwise StateChange(true), then the
//   template is instantiated under SceneCanvas::Instance, its screen making itself the
//   instance when it is created (WindowContract), so a second Open opens nothing.
// - Close: nothing without a screen (no event, no popup call); otherwise StateChange(false),
//   Kotik::Close("Close No Internet button", false), then its object is destroyed.
// - CallStateChange(state) raises StateChange when it has subscribers.
// - NoInternetButton: the click sound, then Close.
// - NoInternetOnStart: at its first run it opens the screen when the device reports no
//   network (GameDev::InternetChecker::IsInternetEnabled). The map scene holds one.
//
// Main thread only. Statics::ResetAll drops StateChange's subscribers.
#pragma once

#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "map/ButtonHandler.h"

class NoInternetScreen : public Singleton<NoInternetScreen> {
 public:
  static engine::Event<bool>& StateChange();
  static void Open();
  static void Close();
  static void CallStateChange(bool state);

 protected:
  void OnCreated() override;
};

class NoInternetButton : public ButtonHandler {
 public:
  void OnClick() override;
};

class NoInternetOnStart : public engine::Component {
 protected:
  void Start() override;
};
