// Selectable, Button, Toggle, ToggleGroup: the clickable controls.
//
// - Selectable is the base: interactable (own flag and every CanvasGroup above it),
//   and a colour tint of its target graphic by state (normal, highlighted while the
//   pointer is over it, pressed, disabled), applied through Graphic::CrossFadeColor so
//   the graphic's own colour is left alone.
// - Button raises onClick when clicked with the left button while interactable.
// - Toggle holds isOn. Clicking flips it. SetIsOn raises onValueChanged (only on a real
//   change); SetIsOnWithoutNotify does not. Its `graphic` (the checkmark) is shown at
//   full alpha when on and faded out when off.
// - ToggleGroup keeps at most one of its toggles on: turning one on turns the others off
//   first (their onValueChanged with false comes before the new one's true). Without
//   allowSwitchOff, the toggle that is on cannot be turned off by a click or by
//   SetIsOn(false) (and, the value being unchanged, nothing is raised); SetAllTogglesOff
//   can. When the group starts, or a toggle joins or
//   leaves, the group makes its state valid: without allowSwitchOff the first toggle is
//   turned on when none is, and only the first of several that are on stays on.
// Events are raised synchronously, inside the call that changed the value.
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // the graphic on the same object unless set

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Own flag and the groups above.
  bool IsInteractable() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  // Makes it the event system's selected object.
  virtual void Select();

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 protected:
  void OnCreated() override;
  void OnEnable() override;
  void OnDisable() override;
  void AfterUpdate() override;
  void UpdateVisual();
  bool hasSelection_ = false;

 private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;  // the checkmark
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnCreated() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Turns every other toggle off (notifying or not).
  void NotifyToggleOn(Toggle* t, bool notify = true);
  void EnsureValidState();
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;  // those that are on
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  std::vector<Toggle*> toggles() const;

 protected:
  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
