// MapBackGroundController: the scheme bar's logic. It shows the current colour scheme of
// the map on its switches and raises the scheme's two colours whenever the switch that is
// on changes.
//
// Signals (static, plain multicast, main thread), raised on every scheme change in this
// order:
//   ChangeMapColour(backColour)             the background takes it (BackgroundChanger)
//   ChangeDefaultCountriesColour(colour)    every country without an own colour takes it
// The scheme reaches the store only through SaveToggleState (the scene wires it to
// ChangeDefaultCountriesColour, so it runs after CurrentToggle has changed).
//
// Lifecycle: on its first run (Start) CurrentToggle is the store's scheme, each switch of
// mapToggles is set on exactly when its Id is the current one and OnToggleValueChange is
// attached to it, then the colours are raised once. A switch handing over to another
// raises the colours once for the old switch's "off" and once for the new one's "on", both
// with the new scheme. While no switch is on (SetDefaultToggle in a group that allows it,
// or a bar switched off by hand), CurrentToggle stays and nothing is raised. Destroying the component drops its handlers (they are owned by it). Nothing
// here writes to the log.
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "map/ToggleId.h"

namespace GLD::UI {

class MapBackGroundController : public engine::Component {
 public:
  // ---- Static signals (see banner)
  static engine::Event<engine::Color>& ChangeMapColour();
  static engine::Event<engine::Color>& ChangeDefaultCountriesColour();

  // ---- Settings (scene data) and state
  std::vector<ToggleId> mapToggles;  // the schemes offered, each with its switch (a Toggle)
  ToggleId CurrentToggle;            // the scheme on show

  engine::Color MapColor() const { return CurrentToggle.BackColor; }
  engine::Color DefaultCountryColor() const { return CurrentToggle.CountryColor; }

  // ---- Operations (bound to scene controls)
  // Copies CurrentToggle into the store (DataBase::SetToggleValue); nothing without a store.
  void SaveToggleState();
  // Every switch off, then the first one on (when there is one).
  void SetDefaultToggle();
  // Re-reads the scheme from the switches (the first entry whose switch is on) and raises
  // the two colours; the argument is ignored.
  void OnToggleValueChange(bool status);

  // The entry's switch, or none.
  static engine::Toggle* SwitchOf(const ToggleId& entry);

 protected:
  void Start() override;
};

}  // namespace GLD::UI
