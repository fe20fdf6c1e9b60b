// InappLoader: the busy overlay (the template `loader` of WindowData): a full-screen
// dim layer that blocks the pointer, with a spinning part.
//
// Switch(state), not counted (one Switch(false) hides it, whoever showed it):
//   1. nothing when IsEnabled already equals `state`;
//   2. Switch(true) without a WindowManager, its `loader` template or a SceneCanvas logs
//      one warning and raises, sets and shows nothing;
//   3. IsEnabled = state, StateChange(state) is raised (when subscribed);
//   4. true: the template is instantiated under SceneCanvas::Instance; false: the object
//      of the current overlay (Singleton<InappLoader>) is destroyed.
//
// The overlay: when created (OnCreated) it becomes the instance; while it is active it
// turns `loader` about its own position by 45 degrees per second of unscaled frame
// time (so it keeps turning at time scale 0). Enabling it sets IsEnabled; disabling it
// (also by destroy or a scene unload, which raise nothing) clears IsEnabled unless
// another live overlay is the instance by then: after Switch(false) and Switch(true)
// in one frame the old overlay goes at the end of that frame, and the new one stays
// shown and hideable.
//
// Main thread only. Statics::ResetAll clears IsEnabled and StateChange's subscribers.
#pragma once

#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/time/Routine.h"
#include "engine/scene/Transform.h"

class InappLoader : public Singleton<InappLoader> {
 public:
  static constexpr float kDegreesPerSecond = 45.0f;

  static engine::Event<bool>& StateChange();
  static bool IsEnabled();  // an overlay is on screen
  static void Switch(bool state);

  engine::Ref<engine::Transform> loader;  // the part that spins (set in the template)

 protected:
  void OnCreated() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Spin();
  engine::RoutineHandle spin_;
};
