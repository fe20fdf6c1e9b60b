/*
 * Grows a list of cloned rows on request and hides them for reuse. PoolRequest works out the
 * shortfall and pullCreate fills it.
 */
#include "map/SearchPool.h"

namespace GLD::Search {

SearchPool::SearchPool(engine::Transform* rootTransform, engine::Template objectToInstatiate)
    : objectRoot(rootTransform), objectToInstantiate(std::move(objectToInstatiate)) {}

void SearchPool::PoolRequest(int amount) {
  const int made = static_cast<int>(pool.size());
  // With 5 rows made, a request for 8 adds 3 and a request for 3 adds none.
  if (made < amount) pullCreate(amount - made);
}

void SearchPool::pullCreate(int amount) {
  engine::Object* parent = objectRoot ? &objectRoot->gameObject() : nullptr;
  for (int i = 0; i < amount; ++i) pool.emplace_back(engine::Object::Instantiate(objectToInstantiate, parent));
}

void SearchPool::HideAll() {
  for (auto& row : pool)
    if (row) row->SetActive(false);
}

}  // namespace GLD::Search
