// SceneCanvas: marks the transform under which every pop-up window is created.
//
// - Created (OnCreated): its object's transform becomes SceneCanvas::Instance; a later
//   SceneCanvas replaces it. Nothing else clears it.
// - The handle is weak: once the object is destroyed (its scene unloaded) Instance is
//   none, so a window is never built under a dead parent.
// - Main thread only. Statics::ResetAll clears it.
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

class SceneCanvas : public engine::Component {
 public:
  // The parent of every pop-up; none before the first SceneCanvas or once it is gone.
  static engine::Transform* Instance();

 protected:
  void OnCreated() override;
};
