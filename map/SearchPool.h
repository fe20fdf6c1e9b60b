// SearchPool: a grow-only pool of list rows, cloned from one row template under one parent.
// The search results, the visited and wanted overview and the photo strip reuse their rows
// through it: a list never makes more rows than its largest fill so far.
//
// Owned by the list component that made it; the rows are ordinary children of objectRoot
// and die with it. A row that was destroyed (its scene unloaded) stays in `pool` as an
// empty handle: HideAll skips it and it still counts as made. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace GLD::Search {

class SearchPool {
 public:
  // A pool with no rows yet.
  SearchPool(engine::Transform* rootTransform, engine::Template objectToInstatiate);

  engine::Ref<engine::Transform> objectRoot;  // the parent of the rows
  engine::Template objectToInstantiate;         // the row template
  std::vector<engine::Ref<engine::Object>> pool;  // the rows, in the order made; never shrinks

  // Makes the missing rows when fewer than `amount` exist; never removes any.
  void PoolRequest(int amount);
  // Makes `amount` rows, each a clone of the template under objectRoot, appended to `pool`.
  void pullCreate(int amount);
  // Deactivates every row.
  void HideAll();
};

}  // namespace GLD::Search
