// SearchResultCountryItem: one row of the search results or of the visited and wanted
// overview: the country's flag and name, and a button that chooses the country.
//
// While enabled, a click of `button` calls SendDataEvent (attached when enabled, detached
// when disabled). Choosing raises the record's MoveToCountry, which the country's map
// image answers by flying the camera there and opening the panel; the same raise hides
// the results, this row included, which is safe: events are raised over a snapshot.
// A row is reused for other countries (SearchPool), so it always sends the country it
// shows now.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "map/CountryData.h"

namespace GLD::Search {

class SearchResultCountryItem : public engine::Component {
 public:
  // ---- Template data
  engine::Ref<engine::Image> icon;        // the flag
  engine::Ref<engine::Text> countryName;  // the name
  engine::Ref<engine::Button> button;     // chooses the country

  std::shared_ptr<CountryData> Data;  // the country shown; none before the first fill

  // Data = data, the name text = countryname, the icon = the country's flag (none without a record).
  void UpdateInfo(std::shared_ptr<CountryData> data, const std::string& countryname);
  // Data->SendMoveEvent(); nothing without a record.
  void SendDataEvent();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace GLD::Search
