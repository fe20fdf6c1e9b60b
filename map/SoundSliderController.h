// SoundSliderController and SoundSliderSwitch: the on-off switch of one volume group in
// the settings window.
//
// SoundSliderController (on the switch's area; it receives drag, pointer-click and
// pointer-up events):
//   - at its first run (Start) it takes the group of `groupType` from the sound
//     controller's instance (music for Music, general otherwise), runs UpdateState, and
//     when the group is off or at level 0 calls switcher.UpdateAnim(): the trigger
//     "FastClick" makes the switch jump to its off look without the normal animation;
//   - UpdateState: on = enabled and level above 0; IconON active exactly when on,
//     IconOFF exactly when not; a drag or a pointer click runs it, a release does nothing;
//   - Switch: the group's SwitchState, then UpdateState.
// SoundSliderSwitch (a ButtonHandler): a click fires its animator trigger "Click" and
// calls its controller's Switch. It plays no click sound.
// Without a sound controller in the scene the switch has no group: its calls do nothing.
//
// Main thread only.
#pragma once

#include "engine/ui/Animator.h"
#include "engine/ui/EventSystem.h"
#include "engine/scene/Object.h"
#include "map/ButtonHandler.h"
#include "map/SoundGroup.h"

namespace Sound {

class SoundController;
class SoundSliderSwitch;

class SoundSliderController : public engine::Component,
                              public engine::IDragHandler,
                              public engine::IPointerClickHandler,
                              public engine::IPointerUpHandler {
 public:
  SoundGroup* soundGroup = nullptr;  // taken at the first run; owned by the sound controller
  SoundGroupType groupType = SoundGroupType::General;
  engine::Ref<engine::Object> IconON;
  engine::Ref<engine::Object> IconOFF;
  engine::Ref<SoundSliderSwitch> switcher;

  void Switch();
  bool UpdateState();

  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void Start() override;

 private:
  SoundGroup* Group() const { return owner_ ? soundGroup : nullptr; }  // none once its owner is gone
  engine::Ref<SoundController> owner_;
};

class SoundSliderSwitch : public ButtonHandler {
 public:
  engine::Ref<SoundSliderController> sliderController;

  void OnClick() override;  // "Click", then the controller's Switch; no click sound
  void UpdateAnim();        // "FastClick"

 private:
  void Trigger(const char* name);
};

}  // namespace Sound
