// CountryInfoPanelController: the country panel. It opens on the map's CountryToShow,
// shows the country's flag, name (device language), notes, marks and colour from the user
// data store, flips the marks in memory, saves marks and notes on request and stores a
// picked colour at once.
//
// It sits on an object that stays active; the panel that is shown and hidden is the
// object of `layoutSetter`. Every field but the state is scene data.
//
// Lifecycle: at its first run (Start) it attaches ChangeView to CountryToShow, hides the
// panel and attaches ApplyColor to the picker's colour reports; when destroyed it
// detaches both.
//
// Opening (ChangeView, run inside the raise of CountryToShow):
//   0. on a panel that is on show, the country on show is saved first (SaveData) when
//      its marks or notes differ from the stored ones, so a tap on another country (or
//      the same one again) never drops what was typed or marked;
//   1. the country's record; 2. the panel shows; 3. the notes are cleared;
//   4. Load: marks reloaded from the stored preferences, the name looked up in
//      "translates" for the device language, flag, name and stored notes set;
//   5. the notes area opens when HasNotes; 6. the buttons update;
//   7. the photo strip is given the country and initialised (skipped without a strip);
//   8. the picker is set to the country's own colour (own-colour flag not 0) or to the
//      scheme's country colour; its report runs ApplyColor at once (stored, flag 1, map
//      recoloured, buttons); for a flag-0 country the flag is then written back to 0.
// Names: "translates"[key][device code]; a code the country lacks shows its "EN" name,
// a country the table lacks shows its key.
// A key that names no country (or no initialised store) logs one error and leaves the
// panel as it was.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/ui/ColorPicker.h"
#include "engine/scene/Object.h"
#include "map/CountryData.h"
#include "map/CountryInfoLayoutSetter.h"
#include "map/PhotoController.h"

namespace GLD::CountryDisplay {

class CountryInfoPanelController : public engine::Component {
 public:
  // ---- Scene data
  engine::Ref<CountryInfoLayoutSetter> layoutSetter;
  engine::Ref<engine::Object> NotePanel;       // the notes area
  engine::Ref<engine::Object> NoteButton;      // shown while the notes area is closed
  engine::Ref<engine::Object> NoteButtonPlug;  // shown while it is open
  engine::Ref<engine::ColorPicker> colorPicker;
  engine::Ref<GLD::UI::PhotoController> photoController;  // the photo strip

  // ---- State
  std::shared_ptr<CountryData> currentCountryData;  // the country on show (set on opening)
  std::string currentNotes;                          // the notes at the last save

  // ---- Operations (the panel's controls call the last six)
  void ChangeView(const std::string& country);  // opens the panel for a country key
  void Load(const std::string& country);        // fills the view from the stored data
  void ApplyColor(engine::Color color);         // the picker's report: stores and shows the colour
  void WasHereStatus();       // flips Visited in memory, updates the buttons
  void WhantToVisitStatus();  // flips WhantToVisit in memory, updates the buttons
  // Stores marks and notes (HasNotes: not empty and not only white space) and puts the
  // country on the saved-country list, on every call.
  void SaveData();
  // Empties and stores the notes (marks as they are in memory) and takes the country off
  // the saved-country list.
  void ClearNotes();
  void ChangeNotesState(bool status);  // notes area and plug shown = status, notes button = !status
  void ClosePannel();                  // hides the panel; stores nothing

  bool IsShown() const;  // the panel is on show

  // The displayed name of `country` in "translates" for a language code (see banner).
  static std::string CountryName(const std::string& translates, const std::string& country, const std::string& code);
  // Empty or only white space (Unicode White_Space).
  static bool IsBlank(const std::string& text);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool DiffersFromStored() const;
  bool attached_ = false;
};

}  // namespace GLD::CountryDisplay
