// SearchTemplates: the scene data of the search and of the visited and wanted overview,
// as builders the map scene calls with its screen canvas (app/ScreenLayout.h: positions
// below are in its reference units, y up).
//
// How the map scene composes them: after its screen canvas exists (and before the pop-up
// root, so windows lie over both), BuildSearchBar(screenCanvas) then
// BuildUserDataOverview(screenCanvas). Each takes the pointer on its own rectangles only;
// the map around them stays tappable. Their words come from the word lists
// (core/WordId.h), so they follow a language change.
//
// Scene data wired here:
// - Search bar (top left; on a portrait screen it spans the width up to the overview's
//   button): the magnifier button -> SearchAnimate::Animate, whose target is the drawer
//   right of the button (its right anchor slides from kSearchClosedRight to
//   kSearchOpenRight of its track); a drawer folded shut is inactive, so closed only the
//   button shows and takes taps. A tap on the button of an open bar also empties the field
//   and hides the results (CountrySearchResultFormer::HideAll, InputFeildListener::Hide).
//   The field's every change -> CountrySearchResultFormer::Search; InputFeildListener
//   shows the results panel (under the bar, as wide as the open bar) on every change and
//   hides it on a country choice; the results background (SearchPannelResizeBackground)
//   fits 0..4 rows, more scroll.
// - Overview (top right; on a portrait screen its list spans the width): the "My
//   countries" button shows or hides the list panel, which fills on each showing; the two
//   list toggles (visited, wanted) stand in one group with the visited list first; the
//   counts read "Countries listed" and "Countries in total".
// - Rows (both lists): flag, name (two lines, smaller down to the floor when long), the
//   whole row a button that chooses the country.
#pragma once

#include "engine/ui/InputField.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "map/CountrySearchResultFormer.h"
#include "map/SearchAnimate.h"
#include "map/UserDataOverviewController.h"

namespace app {

// Object names scripts and tests find.
inline constexpr const char* kSearchBarName = "SearchBar";
inline constexpr const char* kSearchButtonName = "SearchButton";
inline constexpr const char* kSearchFieldName = "SearchField";
inline constexpr const char* kSearchResultsName = "SearchResults";
inline constexpr const char* kOverviewName = "UserDataOverview";
inline constexpr const char* kOverviewButtonName = "MyCountriesButton";

// Layout constants shared with the tests (reference units).
inline constexpr float kSearchRowHeight = 70;
inline constexpr float kSearchBarHeight = 100;
inline constexpr float kSearchBarWidth = 900;           // landscape: the button and the open drawer
inline constexpr float kSearchBarPortraitRight = 348;  // portrait: up to the overview's button
// The drawer's right anchor along its track (right of the button): folded away when
// closed, the whole track when open.
inline constexpr float kSearchClosedRight = 0;
inline constexpr float kSearchOpenRight = 1;

// One row of either list: a SearchResultCountryItem on a button filling the row.
engine::Template SearchRowTemplate();

struct SearchBar {
  engine::Object* root = nullptr;
  engine::Object* drawer = nullptr;  // slides open right of the button; inactive while folded
  engine::Button* openButton = nullptr;
  engine::InputField* field = nullptr;
  engine::Object* resultsPanel = nullptr;  // shown while typing, hidden by a choice
  engine::Transform* rows = nullptr;       // the parent of the result rows
  GLD::Search::CountrySearchResultFormer* results = nullptr;
  SearchAnimate* slide = nullptr;
};
// The search bar, closed, with its hidden results panel.
SearchBar BuildSearchBar(engine::Object& screenCanvas);

struct Overview {
  engine::Object* root = nullptr;
  engine::Button* openButton = nullptr;  // shows or hides `panel`
  engine::Object* panel = nullptr;       // the list panel (inactive until opened)
  engine::Toggle* visitedToggle = nullptr;
  engine::Toggle* wantedToggle = nullptr;
  engine::Text* totalCountries = nullptr;
  engine::Text* foundCountries = nullptr;
  engine::Transform* rows = nullptr;
  GLD::Search::UserDataOverviewController* controller = nullptr;
};
// The overview, its list panel closed.
Overview BuildUserDataOverview(engine::Object& screenCanvas);

}  // namespace app
