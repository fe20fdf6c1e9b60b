// StageActionAfterDisable: raises Action each time it is disabled: its `enabled` flag
// cleared, its object (or a parent) deactivated, and when it is destroyed, which includes
// the unload of its scene.
// Main thread only.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Object.h"

class StageActionAfterDisable : public engine::Component {
 public:
  engine::Event<> Action;

 protected:
  void OnDisable() override { Action.Raise(); }
};
