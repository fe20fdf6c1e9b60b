// The search results and the visited and wanted overview, headless over a store: rows
// made once and reused, hidden by a short query and by a country choice, each row sending
// the country it shows now; the overview's order, marks and counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Selectable.h"
#include "map/CountryDataHolderAndHandler.h"
#include "map/CountrySearchResultFormer.h"
#include "map/SearchTestSupport.h"
#include "map/UserDataOverviewController.h"

namespace {

using engine::Object;
using engine::Prefs;
using GLD::CountryData;
using GLD::CountryDataHolderAndHandler;
using GLD::DataBase;
using GLD::Search::CountrySearchResultFormer;
using GLD::Search::SearchResultCountryItem;
using GLD::Search::UserDataOverviewController;

class SearchListsTest : public storetest::StoreTest {
 protected:
  void UseCountries(const std::vector<searchtest::Country>& countries) { searchtest::WriteCountries(dir, countries); }

  // The results list as a template builds it: fields set, then created.
  CountrySearchResultFormer* MakeFormer() {
    engine::Template list{"Search", [this](Object& root) {
                          auto* matching = root.AddComponent<GLD::Search::SearchCountries>();
                          Object* content = Object::Create("Content", &root);
                          auto* former = root.AddComponent<CountrySearchResultFormer>();
                          former->SearchScript = matching;
                          former->rowTemplate = searchtest::RowTemplate();
                          former->transformToPlace = &engine::Transform::Of(*content);
                          contentOf = content;
                        }};
    return Object::Instantiate(list)->GetComponent<CountrySearchResultFormer>();
  }

  // Map images for every catalogue country, as the world map has them.
  void MakeMapImages() {
    for (const auto& entry : DataBase::Instance()->Data) {
      Object* o = Object::Create("Country " + entry.key);
      o->SetActive(false);
      o->AddComponent<engine::Image>();
      o->AddComponent<CountryDataHolderAndHandler>()->_Data = entry.data;
      o->SetActive(true);
    }
    CountryDataHolderAndHandler::CountryToShow().Add(this, this, [this](const std::string& key) { shown.push_back(key); });
  }

  // The names shown by the active rows, in row order; and the number of rows made.
  std::vector<std::string> ActiveNames() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < contentOf->ChildCount(); ++i) {
      Object* row = contentOf->GetChild(i);
      if (row->activeOwn()) names.push_back(row->GetComponent<SearchResultCountryItem>()->countryName->text());
    }
    return names;
  }
  size_t RowsMade() const { return contentOf->ChildCount(); }
  SearchResultCountryItem* Row(size_t i) const { return contentOf->GetChild(i)->GetComponent<SearchResultCountryItem>(); }

  Object* contentOf = nullptr;
  std::vector<std::string> shown;
};

TEST_F(SearchListsTest, RowsAreMadeOnceReusedAndHidden) {
  UseCountries(searchtest::TwelveCountries());
  StartStore();
  MakeMapImages();
  auto* former = MakeFormer();

  former->Search("Northern");  // upper case in: lower-cased before matching
  EXPECT_EQ(former->SearchResults.size(), 10u);
  EXPECT_EQ(RowsMade(), 10u);
  EXPECT_EQ(ActiveNames().size(), 10u);
  EXPECT_EQ(ActiveNames()[0], "Northern Isle 0");
  EXPECT_EQ(Row(0)->icon->sprite, DataBase::Instance()->GetCountryData("A0")->sprite());
  EXPECT_NE(Row(0)->icon->sprite, nullptr);

  former->Search("isle");
  EXPECT_EQ(RowsMade(), 10u);  // no new row, none removed
  EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"Northern Isle 0", "Northern Isle 2", "Northern Isle 4",
                                                     "Northern Isle 6", "Northern Isle 8"}));
  for (size_t i = 5; i < 10; ++i) EXPECT_FALSE(contentOf->GetChild(i)->activeOwn()) << i;

  // A reused row sends the country it shows now.
  EXPECT_EQ(Row(1)->Data->key, "A2");
  Row(1)->button->onClick.Raise();
  EXPECT_EQ(shown, std::vector<std::string>{"A2"});
  // Choosing hid every row, the clicked one included.
  EXPECT_TRUE(ActiveNames().empty());

  former->Search("cape");
  EXPECT_EQ(ActiveNames().size(), 5u);
  former->Search("c");  // too short: the previous rows go
  EXPECT_TRUE(ActiveNames().empty());
  EXPECT_EQ(RowsMade(), 10u);

  // A choice on the map (a tap raises the same signal) empties the list too.
  former->Search("southern");
  EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"Southern Reach", "Southern Bay"}));
  Object::Find("Country B1")->GetComponent<CountryDataHolderAndHandler>()->MoveCamera();
  EXPECT_TRUE(ActiveNames().empty());
  EXPECT_EQ(shown, (std::vector<std::string>{"A2", "B1"}));
}

TEST_F(SearchListsTest, TheFormerLowerCasesWithUnicodeAndShowsTheDeviceLanguage) {
  engine::Application::SetSystemLanguage(engine::SystemLanguage::Russian);
  UseCountries(searchtest::FiveCountries());
  StartStore();
  auto* former = MakeFormer();
  former->Search("ФРА");
  // Франция starts with it (-1, stored with a capital); "Острова Зафра" holds it at 10.
  EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"Франция", "Острова Зафра"}));
  EXPECT_EQ(former->SearchResults[1].weight, 10);
  former->Search("cote");
  EXPECT_TRUE(ActiveNames().empty());
  former->Search("CÔTE");
  EXPECT_EQ(ActiveNames(), std::vector<std::string>{"Кот-д’Ивуар"});
  former->Search("zf");  // only in the key line
  EXPECT_EQ(ActiveNames(), std::vector<std::string>{"Острова Зафра"});

  // SearchDefault reads the field's text element.
  auto* label = Object::Create("Field text")->AddComponent<engine::Text>();
  label->SetText("Ция");
  former->text = label;
  former->SearchDefault();
  EXPECT_EQ(ActiveNames(), std::vector<std::string>{"Франция"});
  EXPECT_EQ(former->SearchResults[0].weight, 4);
}

TEST_F(SearchListsTest, TheFormerHidesOnAChoiceUntilDestroyed) {
  UseCountries(searchtest::TwelveCountries());
  StartStore();
  MakeMapImages();
  auto* former = MakeFormer();
  former->gameObject().SetActive(false);
  former->gameObject().SetActive(true);  // enabled twice: still one subscription
  former->Search("southern");
  former->SetEnabled(false);  // disabled, it still hides its rows on a choice
  Object::Find("Country A3")->GetComponent<CountryDataHolderAndHandler>()->MoveCamera();
  EXPECT_TRUE(ActiveNames().empty());

  const size_t subscribers = CountryDataHolderAndHandler::MoveToCountry().Count();
  Object::Destroy(&former->gameObject());
  Frames(1);
  EXPECT_EQ(CountryDataHolderAndHandler::MoveToCountry().Count(), subscribers - 1);
  Object::Find("Country A3")->GetComponent<CountryDataHolderAndHandler>()->MoveCamera();  // nothing left to call
}

// ---- The visited and wanted overview --------------------------------------------------------

class OverviewTest : public SearchListsTest {
 protected:
  struct Overview {
    UserDataOverviewController* controller;
    engine::Toggle* visited;
    engine::Toggle* wanted;
    engine::Text* total;
    engine::Text* found;
  };
  Overview MakeOverview(bool active = true) {
    Overview o{};
    engine::Template prefab{"Overview", [this, &o](Object& root) {
                            auto* group = root.AddComponent<engine::ToggleGroup>();
                            o.visited = Object::Create("Visited", &root)->AddComponent<engine::Toggle>();
                            o.wanted = Object::Create("Wanted", &root)->AddComponent<engine::Toggle>();
                            o.visited->SetIsOnWithoutNotify(true);
                            o.visited->SetGroup(group);
                            o.wanted->SetGroup(group);
                            o.total = Object::Create("Total", &root)->AddComponent<engine::Text>();
                            o.found = Object::Create("Found", &root)->AddComponent<engine::Text>();
                            Object* content = Object::Create("Content", &root);
                            o.controller = root.AddComponent<UserDataOverviewController>();
                            o.controller->rowTemplate = searchtest::RowTemplate();
                            o.controller->transformToPlace = &engine::Transform::Of(*content);
                            o.controller->VisitedToggle = o.visited;
                            o.controller->totalCountries = o.total;
                            o.controller->SearchFoundCountries = o.found;
                            contentOf = content;
                          }};
    Object* root = Object::Instantiate(prefab);
    if (!active) root->SetActive(false);
    return o;
  }
  static void Mark(const std::string& key, int visited, int wanted) {
    Prefs::SetInt(CountryData::VisitedStrKeyOf(key), visited);
    Prefs::SetInt(CountryData::WhantedStrKeyOf(key), wanted);
  }
};

TEST_F(OverviewTest, ListsInCatalogueOrderFromTheStoredMarksWithBothCounts) {
  engine::Application::SetSystemLanguage(engine::SystemLanguage::German);
  UseCountries(searchtest::TwelveCountries());
  // Prepared preferences, marked in another order than the catalogue's.
  Mark("A7", 1, 0);
  Mark("B1", 1, 1);
  Mark("A2", 1, 0);
  Mark("A5", 2, 2);  // only a stored 1 counts
  Mark("A0", 0, 1);
  StartStore();
  // A mark set in memory but never saved is replaced by the stored one.
  DataBase::Instance()->GetCountryData("A9")->Visited = true;
  DataBase::Instance()->GetCountryData("A7")->Visited = false;

  Overview o = MakeOverview();
  EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"Nord Isle 2", "Nord Cape 7", "Südbucht"}));
  EXPECT_EQ(o.total->text(), "12");
  EXPECT_EQ(o.found->text(), "3");
  EXPECT_FALSE(DataBase::Instance()->GetCountryData("A9")->Visited);

  // The other toggle of the group turns VisitedToggle off: the wanted list.
  o.wanted->SetIsOn(true);
  EXPECT_FALSE(o.visited->isOn());
  EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"Nord Isle 0", "Südbucht"}));
  EXPECT_EQ(o.found->text(), "2");
  EXPECT_EQ(RowsMade(), 3u);

  // Enabled again after a saved change: filled afresh.
  o.visited->SetIsOn(true);
  o.controller->gameObject().SetActive(false);
  DataBase::Instance()->GetCountryData("A1")->Visited = true;
  DataBase::Instance()->GetCountryData("A1")->SaveVisitedAndWishData();
  o.controller->gameObject().SetActive(true);
  EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"Nord Cape 1", "Nord Isle 2", "Nord Cape 7", "Südbucht"}));
  EXPECT_EQ(o.found->text(), "4");
  // Its rows choose their country like the search rows.
  MakeMapImages();
  Row(0)->SendDataEvent();
  EXPECT_EQ(shown, std::vector<std::string>{"A1"});
}

TEST_F(OverviewTest, AnEmptyListShowsZero) {
  UseCountries(searchtest::TwelveCountries());
  StartStore();
  Overview o = MakeOverview();
  EXPECT_TRUE(ActiveNames().empty());
  EXPECT_EQ(o.found->text(), "0");
  EXPECT_EQ(o.total->text(), "12");
  // Destroyed, it leaves the toggle.
  const size_t before = o.visited->onValueChanged.Count();
  Object::Destroy(o.controller);
  Frames(1);
  EXPECT_EQ(o.visited->onValueChanged.Count(), before - 1);
}

}  // namespace
