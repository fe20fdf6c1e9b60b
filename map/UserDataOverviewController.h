// UserDataOverviewController: the visited and wanted overview: the countries the user has
// marked visited (VisitedToggle on) or wanted (off), in catalogue order, with the number
// of countries in the catalogue and the number listed.
//
// - Created (OnCreated): Search joins VisitedToggle's value change and the row pool is made
//   over transformToPlace and rowTemplate (template data, set before); destroyed: it
//   leaves. Both toggles of the overview stand in one toggle group, so choosing the other
//   list turns VisitedToggle off and refills.
// - Enabled: refills for the toggle's state.
// - The marks come from the stored preferences at each fill (DataBase::GetCountries), so
//   a mark changed in memory but not saved shows as stored; only a stored 1 counts.
// - Counts are plain decimals. Names are those of the device language code.
// Main thread only.
#pragma once

#include <memory>

#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/scene/Transform.h"
#include "map/SearchPool.h"

namespace GLD::Search {

class UserDataOverviewController : public engine::Component {
 public:
  // ---- Template data
  engine::Template rowTemplate;                       // one row, with a SearchResultCountryItem on its root
  engine::Ref<engine::Transform> transformToPlace;  // the parent of the rows
  engine::Ref<engine::Toggle> VisitedToggle;        // on: the visited list; off: the wanted one
  engine::Ref<engine::Text> totalCountries;         // the catalogue's size
  engine::Ref<engine::Text> SearchFoundCountries;   // the number listed

  std::unique_ptr<SearchPool> pool;  // made when created

  // Fills the visited (true) or wanted (false) list and both counts.
  void Search(bool toggleStatus);

 protected:
  void OnCreated() override;
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace GLD::Search
