// CountryPanel: the country panel's template, built into the map scene's screen canvas.
//
// How the map scene composes it: after making its screen canvas (app/ScreenLayout.h) it
// calls BuildCountryPanel(screenCanvas) before BuildWindowKit, so pop-ups lie over the
// panel. The panel fills the lower part of the screen and takes the pointer on its own
// rectangle only; the map above stays tappable. On a landscape screen it is one band:
// flag and name, the marks in a column with the notes beside them, the photos below, the
// colour area on the right; on a portrait one each of those is a row of its own, the
// marks side by side. The notes area's input and delete field follow the area's width.
//
// Scene data wired here: "Been there" -> WasHereStatus, "Want to go" ->
// WhantToVisitStatus, the notes button -> ChangeNotesState(true), the delete field ->
// ClearNotes then ChangeNotesState(false), the close button -> SaveData then ClosePannel
// (the back key is to click it), the input's value-changed -> notesDisplayed.
#pragma once

#include "engine/scene/Object.h"
#include "map/CountryInfoPanelController.h"

namespace app {

// Object names a script or test can find.
inline constexpr const char* kCountryPanelName = "CountryInfoPanel";

// Builds the panel under `screenCanvas`; the controller's object stays active, its
// layout object is the panel that shows and hides.
GLD::CountryDisplay::CountryInfoPanelController* BuildCountryPanel(engine::Object& screenCanvas);

}  // namespace app
