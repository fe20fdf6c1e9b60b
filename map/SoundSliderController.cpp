/*
 * Ties a settings switch to its volume group and keeps two icons in step with it. A click on
 * SoundSliderSwitch calls Switch, which changes the group, and UpdateState then reads the group
 * back into the icons.
 */
#include "map/SoundSliderController.h"

#include "map/SoundController.h"

namespace Sound {

void SoundSliderController::Start() {
  // soundGroup points into the controller's own storage, so owner_ is kept beside it and Group()
  // can answer null once the controller is gone.
  owner_ = SoundController::Instance();
  soundGroup = owner_ ? &owner_->GetGroup(groupType) : nullptr;
  UpdateState();
  if (SoundGroup* group = Group(); group && (!group->enabled || group->value <= 0) && switcher) switcher->UpdateAnim();
}

bool SoundSliderController::UpdateState() {
  SoundGroup* group = Group();
  // Having no group counts as off, so IconOFF shows.
  const bool on = group && group->enabled && group->value > 0;
  if (IconON) IconON->SetActive(on);
  if (IconOFF) IconOFF->SetActive(!on);
  return on;
}

void SoundSliderController::Switch() {
  if (SoundGroup* group = Group()) group->SwitchState();
  UpdateState();
}

void SoundSliderController::OnDrag(engine::PointerEventData&) { UpdateState(); }
void SoundSliderController::OnPointerClick(engine::PointerEventData&) { UpdateState(); }
void SoundSliderController::OnPointerUp(engine::PointerEventData&) {}

void SoundSliderSwitch::Trigger(const char* name) {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(name);
}

void SoundSliderSwitch::OnClick() {
  Trigger("Click");
  if (sliderController) sliderController->Switch();
}

void SoundSliderSwitch::UpdateAnim() { Trigger("FastClick"); }

}  // namespace Sound
