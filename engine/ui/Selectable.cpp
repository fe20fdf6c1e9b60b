/*
 * Implements the clickable controls: pointer and selection events set state flags, and the tint is
 * derived from those flags in one place. Buttons and toggles add a click action on top. A toggle
 * changes its own value first and then has its group turn the others off, which calls back into
 * the same setter on each of them. Only enabled toggles register with a group, so disabled ones do
 * not count towards its state.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace engine {

// ---- Selectable --------------------------------------------------------------------
void Selectable::OnCreated() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { UpdateVisual(); }

void Selectable::OnDisable() {
  // Cleared here so that the control does not come back highlighted or pressed from before it was
  // disabled.
  pointerInside_ = pointerDown_ = false;
  hasSelection_ = false;
  UpdateVisual();
}

// Refreshed every frame because a group above, the colours or the transition can change without
// any call to this object.
void Selectable::AfterUpdate() { UpdateVisual(); }

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) {
    // Drops the press and the selection, but keeps pointerInside_, so the highlight returns if it
    // is switched on again under the pointer.
    pointerDown_ = false;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
      es->SetSelectedGameObject(nullptr);
  }
  UpdateVisual();
}

bool Selectable::IsInteractable() const { return interactable_ && GroupStateOf(gameObject()).interactable; }

void Selectable::UpdateVisual() {
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint) return;
  Color c = colors.normalColor;
  // The order sets the priority: disabled beats pressed, then highlighted, then selected.
  if (!IsInteractable())
    c = colors.disabledColor;
  else if (pointerDown_)
    c = colors.pressedColor;
  else if (pointerInside_)
    c = colors.highlightedColor;
  else if (hasSelection_)
    c = colors.selectedColor;
  g->CrossFadeColor(c * colors.colorMultiplier);
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  UpdateVisual();
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  UpdateVisual();
}
void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (IsInteractable()) Select();
  // Recorded even when not interactable; UpdateVisual tests for disabled first, so no pressed
  // colour shows.
  pointerDown_ = true;
  UpdateVisual();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
  UpdateVisual();
}
void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  UpdateVisual();
}
void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  UpdateVisual();
}

// ---- Button ------------------------------------------------------------------------
void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Raise();
}

// ---- Toggle ------------------------------------------------------------------------
void Toggle::OnCreated() {
  // The base call comes first because it fills in targetGraphic.
  Selectable::OnCreated();
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) {
    g->RegisterToggle(this);
    // A toggle that arrives switched on wins over those already registered, and they raise their
    // events.
    if (isOn_) g->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = g;
  // An inactive toggle only stores the group; OnEnable registers it later.
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  // Stored before the group is asked, because the group's checks read it. When B is turned on
  // while A is on, A's nested switch-off finds B on and is allowed, so A raises false before B
  // raises true.
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && isActiveAndEnabled()) {
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  // A refused switch-off leaves the value as it was: nothing to report.
  if (notify && isOn_ == on) onValueChanged.Raise(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

// ---- ToggleGroup -------------------------------------------------------------------
std::vector<Toggle*> ToggleGroup::toggles() const {
  // Returns a copy without dead references, so handlers that register or unregister toggles do not
  // disturb a caller's loop.
  std::vector<Toggle*> out;
  for (const auto& r : toggles_)
    if (Toggle* t = r.get()) out.push_back(t);
  return out;
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  // Repeated registration is ignored; the order of joining decides which toggle counts as first.
  for (const auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

// Expects t to be on already; otherwise, without allowSwitchOff, the last toggle that is on would
// refuse to go off.
void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
  for (Toggle* o : toggles()) {
    if (o == t) continue;
    if (notify)
      o->SetIsOn(false);
    else
      o->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  auto on = ActiveToggles();
  return on.empty() ? nullptr : on.front();
}

void ToggleGroup::EnsureValidState() {
  auto all = toggles();
  if (!allowSwitchOff && !AnyTogglesOn() && !all.empty()) {
    all.front()->SetIsOn(true);
    NotifyToggleOn(all.front());
  }
  // Read again because the step above may have changed it. The first stays on throughout, so the
  // others can be turned off without being refused.
  auto on = ActiveToggles();
  if (on.size() > 1) {
    Toggle* first = on.front();
    for (Toggle* t : on)
      if (t != first) t->SetIsOn(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool old = allowSwitchOff;
  // Lifted for the loop, or the last toggle still on would switch itself back on. Handlers raised
  // meanwhile see it as true.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) {
    if (notify)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = old;
}

}  // namespace engine
