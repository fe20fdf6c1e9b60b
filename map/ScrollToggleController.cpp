/*
 * Turns a toggle's state into a per-frame slide of a panel. Start and each value change go through
 * Move, which replaces the running Slide.
 */
#include "map/ScrollToggleController.h"

#include "engine/time/Wait.h"

namespace GLD::UI {

void ScrollToggleController::Start() {
  engine::Toggle* source = toggle.get();
  if (!source) return;
  source->onValueChanged.Add(this, &ScrollToggleController::Move);
  listening_ = true;
  // Starts the slide for the toggle's initial state, without waiting for a change.
  Move(source->isOn());
}

void ScrollToggleController::OnDestroy() {
  if (!listening_) return;
  if (engine::Toggle* source = toggle.get()) source->onValueChanged.Remove(this, &ScrollToggleController::Move);
  listening_ = false;
}

void ScrollToggleController::Move(bool state) {
  // Without this, the old slide would go on adding its opposite step to the new one.
  StopAllRoutines();
  StartRoutine(Slide(state ? engine::Vector2{speed, 0} : engine::Vector2{-speed, 0}));
}

engine::Routine ScrollToggleController::Slide(engine::Vector2 step) {
  engine::Ref<engine::RectFrame> panel = transformToMove;
  if (!panel) co_return;
  const engine::Vector2 p0(panel->localPosition());
  bool first = true;
  while (panel) {
    const engine::Vector3 at = panel->localPosition();
    // The first pass is exempt because the panel still stands at p0 and the slide would end at
    // once.
    if (!first && engine::Vector2(at) == p0) co_return;
    first = false;
    panel->SetLocalPosition({at.x + step.x, at.y + step.y, at.z});
    co_await engine::WaitFrame();
  }
}

}  // namespace GLD::UI
