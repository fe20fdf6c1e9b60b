/*
 * Turns the state of a row of switches into two colour events. Start restores the stored scheme,
 * and every later switch change searches the row again for the first switch that is on. The events
 * are shared by all instances and live until the statics reset.
 */
#include "map/MapBackGroundController.h"

#include "engine/base/Statics.h"
#include "map/DataBase.h"

namespace GLD::UI {

namespace {

struct SchemeSignals {
  engine::Event<engine::Color> changeMapColour;
  engine::Event<engine::Color> changeDefaultCountriesColour;
};
SchemeSignals& S() {
  static SchemeSignals s;
  return s;
}
GL_STATIC_RESET([] { S() = SchemeSignals{}; });

}  // namespace

engine::Event<engine::Color>& MapBackGroundController::ChangeMapColour() { return S().changeMapColour; }
engine::Event<engine::Color>& MapBackGroundController::ChangeDefaultCountriesColour() {
  return S().changeDefaultCountriesColour;
}

engine::Toggle* MapBackGroundController::SwitchOf(const ToggleId& entry) {
  return dynamic_cast<engine::Toggle*>(entry.Toggle.get());
}

void MapBackGroundController::Start() {
  // Must come before the loop, which compares each entry's Id with this one.
  if (DataBase* store = DataBase::Instance()) CurrentToggle = store->CurrentToggle;
  for (const ToggleId& entry : mapToggles) {
    engine::Toggle* toggle = SwitchOf(entry);
    if (!toggle) continue;
    // Set before this switch's handler is attached; the call after the loop raises the colours.
    toggle->SetIsOn(entry.Id == CurrentToggle.Id);
    toggle->onValueChanged.Add(this, &MapBackGroundController::OnToggleValueChange);
  }
  OnToggleValueChange(false);
}

void MapBackGroundController::OnToggleValueChange(bool) {
  for (const ToggleId& entry : mapToggles) {
    engine::Toggle* toggle = SwitchOf(entry);
    if (!toggle || !toggle->isOn()) continue;
    CurrentToggle = entry;
    ChangeMapColour().Raise(CurrentToggle.BackColor);
    ChangeDefaultCountriesColour().Raise(CurrentToggle.CountryColor);
    return;
  }
  // No switch on (every switch off on the way to the first, or by hand): keep the scheme.
}

void MapBackGroundController::SaveToggleState() {
  if (DataBase* store = DataBase::Instance()) store->SetToggleValue(CurrentToggle);
}

void MapBackGroundController::SetDefaultToggle() {
  // Where the group lets all switches go off, the first one then really changes, even if it was on
  // already.
  for (const ToggleId& entry : mapToggles)
    if (engine::Toggle* toggle = SwitchOf(entry)) toggle->SetIsOn(false);
  if (mapToggles.empty()) return;
  if (engine::Toggle* first = SwitchOf(mapToggles.front())) first->SetIsOn(true);
}

}  // namespace GLD::UI
