/*
 * Fills a list of country rows from the store. Each fill hides every pooled row, asks the pool for
 * as many rows as there are countries, then shows and fills one row per country. OnCreated has to
 * build the pool first, since a fill without it returns at once.
 */
#include "map/UserDataOverviewController.h"

#include <string>

#include "engine/format/JsonNode.h"
#include "map/DataBase.h"
#include "map/SearchResultCountryItem.h"

namespace GLD::Search {

void UserDataOverviewController::OnCreated() {
  if (VisitedToggle) VisitedToggle->onValueChanged.Add(this, &UserDataOverviewController::Search);
  pool = std::make_unique<SearchPool>(transformToPlace.get(), rowTemplate);
}

void UserDataOverviewController::OnDestroy() {
  if (VisitedToggle) VisitedToggle->onValueChanged.Remove(this, &UserDataOverviewController::Search);
}

// Without a toggle this passes false and lists the wanted countries.
void UserDataOverviewController::OnEnable() { Search(VisitedToggle && VisitedToggle->isOn()); }

void UserDataOverviewController::Search(bool toggleStatus) {
  const DataBase* store = DataBase::Instance();
  if (!store || !pool) return;
  if (totalCountries) totalCountries->SetText(std::to_string(store->CountriesAmount()));
  // Clears away a longer earlier list: after 5 rows and now 3, the last two stay hidden.
  pool->HideAll();
  const engine::JsonNode names = engine::JsonNode::Parse(store->Translation());
  const std::string code = store->LanguageCode();

  const auto countries = store->GetCountries(toggleStatus);
  pool->PoolRequest(static_cast<int>(countries.size()));
  for (size_t i = 0; i < countries.size(); ++i) {
    engine::Object* row = pool->pool[i].get();
    if (!row) continue;
    row->SetActive(true);
    if (auto* item = row->GetComponent<SearchResultCountryItem>())
      item->UpdateInfo(countries[i], names[countries[i]->key][code].Value());
  }
  if (SearchFoundCountries) SearchFoundCountries->SetText(std::to_string(countries.size()));
}

}  // namespace GLD::Search
