// WindowManager: the scene's holder of the window template table.
//
// - One per scene that opens windows (with a SceneCanvas and a UISoundPlayer). At its
//   first run (Start) it makes itself the Singleton<WindowManager> instance; before
//   that, Instance finds it as the first active one.
// - `data` is set by the scene before the first frame.
// - Main thread only.
#pragma once

#include <memory>

#include "core/Singleton.h"
#include "engine/scene/Transform.h"
#include "map/WindowData.h"

class WindowManager : public Singleton<WindowManager> {
 public:
  std::shared_ptr<WindowData> data;  // the template table; none until the scene sets it

  // SceneCanvas::Instance: the parent of the windows.
  engine::Transform* canvas() const;

 protected:
  void Start() override;
};
