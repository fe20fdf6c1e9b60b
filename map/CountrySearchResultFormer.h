// CountrySearchResultFormer: the search results list. Bound to the search field (each
// keystroke calls Search), it hides its rows, matches the query (SearchCountries) and
// shows one row per result, in result order, each with the country's flag and its name in
// the device language.
//
// - Created (OnCreated): its row pool over transformToPlace and rowTemplate, so both are set
//   before (template data).
// - Enabled: HideAll joins CountryDataHolderAndHandler::MoveToCountry, so choosing a
//   country on the map or in the list empties the visible results; it leaves when
//   destroyed (a disabled list still hides its rows).
// - The rows only grow (SearchPool); a search shows rows 0..count-1 and leaves the others
//   hidden. A result whose key names no catalogue entry shows its name without a flag and
//   chooses nothing.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "engine/scene/Transform.h"
#include "map/SearchCountries.h"
#include "map/SearchPool.h"

namespace GLD::Search {

class CountrySearchResultFormer : public engine::Component {
 public:
  // ---- Template data
  engine::Ref<SearchCountries> SearchScript;   // the matching
  engine::Template rowTemplate;                  // one row, with a SearchResultCountryItem on its root
  engine::Ref<engine::Text> text;              // the search field's text element (SearchDefault)
  engine::Ref<engine::Transform> transformToPlace;  // the parent of the rows

  std::vector<WeightedString> SearchResults;  // the last search's results
  std::unique_ptr<SearchPool> pool;           // made when created

  // Lower-cases the query (Unicode's default mapping), hides every row, matches, makes the
  // rows still missing and fills them (InitSearchItems).
  void Search(const std::string& result);
  // Search with the current text of `text`.
  void SearchDefault();
  // Hides every row; the handler of CountryDataHolderAndHandler::MoveToCountry (the
  // rectangle is not used).
  void HideAll(engine::RectFrame& transform);
  // Row i is activated and shows result i.
  void InitSearchItems();

 protected:
  void OnCreated() override;
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace GLD::Search
