// GLD::UI::ScrollToggleController: a panel that slides sideways while its toggle is on or off.
//
// - At its first run it listens to `toggle`'s value changes and calls the mover with the
//   toggle's state; when destroyed it stops listening.
// - The mover stops this component's routines and starts one stepping (speed, 0) a frame
//   while the toggle is on, (-speed, 0) while it is off.
// - The routine notes transformToMove's local position p0 in its first step. Each step it
//   moves the panel by the step and waits a frame; from the second step on it first ends
//   when the panel is back at p0 (the scroll view holding it has pushed it back where it
//   started). Otherwise it runs until the next change of the toggle or until the component
//   stops.
// `rect` (the scroll view) is for the scene; the operations do not read it.
// Main thread only.
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/time/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace GLD::UI {

class ScrollToggleController : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::RectFrame> transformToMove;
  float speed = 0;  // distance per frame
  engine::Ref<engine::ScrollRect> rect;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Move(bool state);
  engine::Routine Slide(engine::Vector2 step);
  bool listening_ = false;
};

}  // namespace GLD::UI
