// PauseManager: holds the sound and the game still while a network interstitial is on
// screen, on its own, beside the events component's pause (events/PauseController.h) and
// the "network" window's listener pause (ExampleAdsWindow.h).
//
// While enabled it listens to Ad.Interstitial::Impression and ::Closed:
// - Impression, when not paused: paused, the audio listener's volume 0, the time scale 0,
//   StateChange(true).
// - Closed, when paused: not paused, InappLoader::Switch(false), volume 1 and time scale 1
//   (fixed values, not the ones before), StateChange(false).
// A second impression without a close, or a close without an impression, changes nothing.
// Disabled in the middle of an ad it hears no close and restores nothing, so the scene
// puts it on an object that is never deactivated.
//
// Main thread only. Statics::ResetAll drops StateChange's subscribers.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Object.h"

class PauseManager : public engine::Component {
 public:
  static engine::Event<bool>& StateChange();  // true: paused; false: resumed
  bool paused = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnImpression();
  void OnClosed();
};
