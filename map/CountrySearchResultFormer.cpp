/*
 * Turns a query into visible rows. Search hides the old rows, replaces SearchResults and lets
 * InitSearchItems pair result i with pool row i. The pool is created once in OnCreated, and the
 * methods that use it do nothing before that.
 */
#include "map/CountrySearchResultFormer.h"

#include "engine/base/UnicodeText.h"
#include "map/CountryDataHolderAndHandler.h"
#include "map/DataBase.h"
#include "map/SearchResultCountryItem.h"

namespace GLD::Search {

void CountrySearchResultFormer::OnCreated() {
  pool = std::make_unique<SearchPool>(transformToPlace.get(), rowTemplate);
}

void CountrySearchResultFormer::OnEnable() {
  // One subscription however often it is enabled: it is left only when destroyed.
  CountryDataHolderAndHandler::MoveToCountry().Remove(this, &CountrySearchResultFormer::HideAll);
  CountryDataHolderAndHandler::MoveToCountry().Add(this, &CountrySearchResultFormer::HideAll);
}

void CountrySearchResultFormer::OnDestroy() {
  CountryDataHolderAndHandler::MoveToCountry().Remove(this, &CountrySearchResultFormer::HideAll);
}

void CountrySearchResultFormer::Search(const std::string& result) {
  if (!pool) return;  // never created: its object has not been active yet
  const std::string query = engine::UnicodeText::ToLowerInvariant(result);
  // Hiding comes first because filling only activates rows: after five results, a search with two
  // would otherwise leave rows 2 to 4 showing old countries.
  pool->HideAll();
  SearchResults = SearchScript ? SearchScript->Search(query) : std::vector<WeightedString>{};
  pool->PoolRequest(static_cast<int>(SearchResults.size()));
  InitSearchItems();
}

void CountrySearchResultFormer::SearchDefault() { Search(text ? text->text() : std::string()); }

void CountrySearchResultFormer::HideAll(engine::RectFrame&) {
  // SearchResults is kept, so InitSearchItems could show the same rows again.
  if (pool) pool->HideAll();
}

void CountrySearchResultFormer::InitSearchItems() {
  if (!pool) return;
  // Repeated from Search because this method can be called alone; it ensures that pool[i] exists
  // for each result.
  pool->PoolRequest(static_cast<int>(SearchResults.size()));
  const DataBase* store = DataBase::Instance();
  for (size_t i = 0; i < SearchResults.size(); ++i) {
    engine::Object* row = pool->pool[i].get();
    if (!row) continue;
    row->SetActive(true);
    if (auto* item = row->GetComponent<SearchResultCountryItem>())
      item->UpdateInfo(store ? store->GetCountryData(SearchResults[i].value) : nullptr, SearchResults[i].translate);
  }
}

}  // namespace GLD::Search
