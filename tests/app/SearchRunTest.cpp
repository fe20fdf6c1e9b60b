// Scripted runs of the app's scenes with the search and the overview: the shipped assets, a
// headless host of 1080 x 1920 (the default device), an input script of examples/ replayed
// as the app binary replays --input, real preferences. examples/search.txt types "фра",
// clears it and types "fra": France is listed both times, and its row then chooses France.
// examples/overview.txt opens the overview over a prepared preferences file; the opening is
// the placement "lists_opened", whose block swallows a tap until the start interstitial shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InterstitialWindows.h"
#include "app/Scenes.h"
#include "app/SearchTemplates.h"
#include "engine/ui/Canvas.h"
#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/host/Host.h"
#include "engine/host/HostServices.h"
#include "engine/ui/InputField.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/time/Time.h"
#include "map/CountryDataHolderAndHandler.h"
#include "map/DataBase.h"
#include "map/SearchResultCountryItem.h"
#include "support/ConsentGiven.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

using engine::Object;

class SearchRunTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { EngineTest::SetUp(); }
  void Start(const std::string& script) {
    testsupport::AnswerConsentAtOnce();
    engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
    engine::StreamingAssets::SetRoot(std::string(GL_ASSETS_DIR) + "/StreamingAssets");
    engine::Prefs::Open(dir / "prefs.sqlite");
    engine::HostOptions o;
    o.width = engine::Device::ScreenWidth();
    o.height = engine::Device::ScreenHeight();
    ASSERT_TRUE(engine::Host::Open(o));
    ASSERT_EQ(engine::HostServices::Install(std::string(GL_ASSETS_DIR) + "/../examples/" + script), "");
    app::RegisterScenes();
    engine::SceneManager::LoadScene(0);
  }
  void TearDown() override {
    engine::HostServices::Uninstall();
    engine::Host::Close();
    EngineTest::TearDown();
  }

  // Frames up to `last`. Once the map scene is active, the search bar and the overview are
  // taken from it; until the map scene composes them, this stands in for it: a screen
  // canvas scaling a 1920 x 1080 layout, the two builders, and undrawn country images.
  void RunTo(long last) {
    while (engine::Time::frameCount() < last) {
      engine::Host::Frame();
      if (!bar.root && engine::SceneManager::GetActiveScene().name == "SceneMap") {
        if (!TakeFromScene()) StandIn();
        mapFrame = engine::Time::frameCount();
      }
    }
  }
  bool TakeFromScene() {
    Object* barObject = Object::Find(app::kSearchBarName);
    Object* overviewObject = Object::Find(app::kOverviewName);
    if (!barObject || !overviewObject) return false;
    bar.root = barObject;
    bar.drawer = &barObject->GetComponent<SearchAnimate>()->targetSearchBar->gameObject();
    bar.results = barObject->GetComponent<GLD::Search::CountrySearchResultFormer>();
    bar.field = barObject->GetComponentInChildren<engine::InputField>(true);
    bar.rows = bar.results->transformToPlace.get();
    bar.resultsPanel = barObject->FindChild(app::kSearchResultsName);
    overview.root = overviewObject;
    overview.controller = overviewObject->GetComponentInChildren<GLD::Search::UserDataOverviewController>(true);
    overview.panel = &overview.controller->gameObject();
    overview.visitedToggle = overview.controller->VisitedToggle.get();
    for (auto* toggle : overviewObject->GetComponentsInChildren<engine::Toggle>(true))
      if (toggle != overview.visitedToggle) overview.wantedToggle = toggle;
    overview.totalCountries = overview.controller->totalCountries.get();
    overview.foundCountries = overview.controller->SearchFoundCountries.get();
    overview.rows = overview.controller->transformToPlace.get();
    return true;
  }
  void StandIn() {
    if (!Object::FindFirst<engine::EventSystem>()) Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Object* canvas = Object::Create("ScreenCanvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScale>();
    scaler->uiScaleMode = engine::CanvasScale::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    bar = app::BuildSearchBar(*canvas);
    overview = app::BuildUserDataOverview(*canvas);
    if (Object::FindFirst<GLD::CountryDataHolderAndHandler>()) return;
    for (const auto& entry : GLD::DataBase::Instance()->Data) {
      Object* image = Object::Create("Country " + entry.key);
      image->SetActive(false);
      image->AddComponent<GLD::CountryDataHolderAndHandler>()->_Data = entry.data;
      image->SetActive(true);
    }
  }
  std::vector<std::string> Listed(engine::Transform* rows = nullptr) const {
    if (!rows) rows = bar.rows;
    std::vector<std::string> names;
    for (int i = 0; i < rows->childCount(); ++i) {
      Object& row = rows->GetChild(i)->gameObject();
      if (row.activeOwn()) names.push_back(row.GetComponent<GLD::Search::SearchResultCountryItem>()->countryName->text());
    }
    return names;
  }

  testsupport::ScratchDir dir;
  app::SearchBar bar;
  app::Overview overview;
  long mapFrame = 0;
};

TEST_F(SearchRunTest, TheScriptListsFranceInBothScriptsAndItsRowChoosesIt) {
  Start("search.txt");
  RunTo(29);
  ASSERT_NE(bar.root, nullptr) << "the map scene was not reached";
  EXPECT_LT(mapFrame, 29);
  RunTo(94);
  EXPECT_FLOAT_EQ(engine::RectFrame::Of(*bar.drawer).anchorMax().x, app::kSearchOpenRight);
  RunTo(105);
  EXPECT_TRUE(bar.field->isFocused());
  EXPECT_EQ(bar.field->text(), "фра");
  ASSERT_FALSE(Listed().empty());
  EXPECT_EQ(Listed()[0], "France");
  RunTo(115);
  EXPECT_EQ(bar.field->text(), "");
  EXPECT_TRUE(Listed().empty());
  RunTo(125);
  EXPECT_EQ(bar.field->text(), "fra");
  ASSERT_FALSE(Listed().empty());
  EXPECT_EQ(Listed()[0], "France");

  // The row where examples/search-choose.txt taps it chooses France.
  std::vector<std::string> shown;
  GLD::CountryDataHolderAndHandler::CountryToShow().Add(this, this, [&](const std::string& key) { shown.push_back(key); });
  engine::Input::InjectTouch(0, engine::TouchPhase::Began, {290, 1920 - 196});
  RunTo(131);
  engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {290, 1920 - 196});
  RunTo(132);
  EXPECT_EQ(shown, std::vector<std::string>{"FR"});
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(bar.resultsPanel->activeOwn());
}

TEST_F(SearchRunTest, APreparedFolderShowsTheOverviewCounts) {
  // Preferences of earlier runs: three visited (one of them also wanted), a 2 that does
  // not count, one wanted.
  engine::Prefs::Open(dir / "prefs.sqlite");
  for (const char* key : {"PE", "CA", "NO"}) engine::Prefs::SetInt(std::string(key) + "VisitedUserCountryStatus", 1);
  engine::Prefs::SetInt("DEVisitedUserCountryStatus", 2);
  for (const char* key : {"NO", "NZ"}) engine::Prefs::SetInt(std::string(key) + "WhantedUserCountryStatus", 1);
  engine::Prefs::Close();
  engine::World::Reset();

  Start("overview.txt");
  RunTo(35);
  ASSERT_NE(overview.panel, nullptr);
  ASSERT_TRUE(overview.panel->activeOwn());
  EXPECT_EQ(overview.foundCountries->text(), "3");
  EXPECT_EQ(overview.totalCountries->text(), std::to_string(GLD::DataBase::Instance()->CountriesAmount()));
  EXPECT_EQ(Listed(overview.rows), (std::vector<std::string>{"Canada", "Norway", "Peru"}));
  RunTo(50);
  EXPECT_TRUE(Object::Find(app::kBlockName)) << "the list's placement blocks the pointer";
  EXPECT_FALSE(overview.wantedToggle->isOn()) << "the tap at frame 45 is swallowed";
  RunTo(95);
  EXPECT_FALSE(Object::Find(app::kBlockName));
  ASSERT_TRUE(Object::Find(app::kOfferShareId)) << "the run's start interstitial";
  RunTo(115);
  EXPECT_FALSE(Object::Find(app::kOfferShareId)) << "its button closed it";
  EXPECT_TRUE(overview.wantedToggle->isOn());
  EXPECT_EQ(overview.foundCountries->text(), "2");
  EXPECT_EQ(Listed(overview.rows), (std::vector<std::string>{"New Zealand", "Norway"}));
}

}  // namespace
