// The search bar and the overview as the map scene composes them, over the app's own data,
// in a headless host with real pointer and keyboard input: typing "фра", clearing, typing
// "fra" lists France both times; tapping its row chooses France; the overview shows the
// counts of prepared preferences; a language change changes the words on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/SearchTemplates.h"
#include "core/LocalizationController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "map/CountryDataHolderAndHandler.h"
#include "map/DataBase.h"
#include "map/SearchResultCountryItem.h"
#include "support/EngineFixture.h"
#include "support/UiTestSupport.h"

namespace {

using engine::Host;
using engine::Input;
using engine::Object;
using engine::RectFrame;
using engine::Vector2;
using GLD::CountryDataHolderAndHandler;
using GLD::DataBase;
using Localization::Language;
using Localization::LocalizationController;

// Opens a headless host, builds the two search widgets on a canvas and works them with injected
// pointer, text and key input, one Host::Frame at a time. SetUp stops short of creating scene
// objects, so each test calls Compose before it touches bar or overview, and the preferences test
// writes its keys ahead of that call. The helpers feed input and step frames, then the tests read
// the widgets back directly. Choices made by tapping rows arrive through the CountryToShow event
// and collect in chosen.
class SearchSceneTest : public testsupport::EngineTest {
 protected:
  // GTEST_SKIP returns from here before Host::Open, and the test body is then not run. TearDown
  // still is, so Host::Close is also reached with no host opened.
  void SetUp() override {
    EngineTest::SetUp();
    const std::string resources = std::string(GL_ASSETS_DIR) + "/Resources";
    if (!std::filesystem::exists(resources + "/translates.json")) GTEST_SKIP() << "no app data";
    engine::Resources::SetRoot(resources);
    engine::HostOptions options;
    // 960/1920 and 540/1080 are both 0.5, so the canvas scale is 0.5 whatever weight
    // matchWidthOrHeight gives to each axis.
    options.width = 960;  // half the layout's reference size
    options.height = 540;
    ASSERT_TRUE(Host::Open(options));
  }
  // Undoes SetUp in reverse: the host closes while the engine fixture beneath it still stands.
  void TearDown() override {
    Host::Close();
    EngineTest::TearDown();
  }

  // The store over the app's catalogue, the word lists in `language`, a screen canvas with
  // the two builders, and a map image per country (not drawn: the choice is what counts).
  void Compose(Language language = Language::EN) {
    // The catalogue and the language are both in place before the first frame runs; IsInited is
    // asserted after that frame, and the country images are made from the store's entries.
    auto* store = Object::Create("DataBase")->AddComponent<DataBase>();
    store->Data = GLD::CountryDictionary::LoadCatalogue("countries");
    LocalizationController::SetLanguage(language);
    Step(1);
    ASSERT_TRUE(DataBase::IsInited());
    for (const auto& entry : store->Data) {
      Object* o = Object::Create("Country " + entry.key);
      // Kept inactive until _Data is assigned, so whatever the component does on activation finds
      // its country already there.
      o->SetActive(false);
      o->AddComponent<CountryDataHolderAndHandler>()->_Data = entry.data;
      o->SetActive(true);
    }
    // Keys are appended in the order they are raised, so comparing with a one-element vector also
    // catches a choice raised twice.
    CountryDataHolderAndHandler::CountryToShow().Add(this, this, [this](const std::string& key) { chosen.push_back(key); });

    Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Object* canvas = Object::Create("ScreenCanvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScale>();
    scaler->uiScaleMode = engine::CanvasScale::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    bar = app::BuildSearchBar(*canvas);
    overview = app::BuildUserDataOverview(*canvas);
    // One frame for the new canvas before a test asks for the centre of anything on it.
    Step(1);
  }

  static void Step(int n) {
    for (int i = 0; i < n; ++i) Host::Frame();
  }
  // Press and release fall in separate frames but at one point, worked out before the press. The
  // target therefore has to be laid out already and to stay under that point for both frames.
  static void Tap(Object* o) {
    const Vector2 at = testsupport::CentreOf(*o);
    Input::InjectPress(at);
    Step(1);
    Input::InjectRelease(at);
    Step(1);
  }
  // Text carries no target of its own, so the tests tap the field to focus it first.
  static void Type(const std::string& text) {
    Input::InjectText(text);
    Step(1);
  }
  // Down and up go into the same frame, with one frame per repeat, so three Backspaces are three
  // separate key presses and not one held key.
  static void Key(engine::KeyCode key, int times) {
    for (int i = 0; i < times; ++i) {
      Input::InjectKey(key, true);
      Input::InjectKey(key, false);
      Step(1);
    }
  }

  // Tests each row's own flag, not whether its parents are showing. An empty result therefore
  // means the rows themselves were switched off, not just hidden along with the results panel. The
  // order is child order, which is the order on screen that the tests compare.
  std::vector<Object*> ActiveRows(engine::Transform* rows) const {
    std::vector<Object*> out;
    for (int i = 0; i < rows->childCount(); ++i)
      if (rows->GetChild(i)->gameObject().activeOwn()) out.push_back(&rows->GetChild(i)->gameObject());
    return out;
  }
  // The row must carry a SearchResultCountryItem with its countryName set; both are dereferenced
  // unchecked.
  static std::string NameOf(Object* row) {
    return row->GetComponent<GLD::Search::SearchResultCountryItem>()->countryName->text();
  }

  app::SearchBar bar;
  app::Overview overview;
  std::vector<std::string> chosen;
};

TEST_F(SearchSceneTest, TypingInTwoScriptsListsFranceAndItsRowChoosesIt) {
  Compose();
  Tap(&bar.openButton->gameObject());
  // Lets the drawer finish sliding; the next check compares its right anchor with the final open
  // value.
  Step(60);
  EXPECT_FLOAT_EQ(RectFrame::Of(*bar.drawer).anchorMax().x, app::kSearchOpenRight);

  Tap(&bar.field->gameObject());
  ASSERT_TRUE(bar.field->isFocused());
  Type("фра");
  EXPECT_TRUE(bar.resultsPanel->activeOwn());
  auto rows = ActiveRows(bar.rows);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(NameOf(rows[0]), "France");

  // Three presses for three letters: "фра" is six bytes in UTF-8, so the field has to delete by
  // character to end up empty here.
  Key(engine::KeyCode::Backspace, 3);
  EXPECT_EQ(bar.field->text(), "");
  EXPECT_TRUE(ActiveRows(bar.rows).empty());
  Type("fra");
  rows = ActiveRows(bar.rows);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(NameOf(rows[0]), "France");  // starts with the query: first

  Step(2);  // the layout has placed the rows
  Tap(rows[0]);
  // One tap both raises the key and puts the results away, as the next two checks show.
  EXPECT_EQ(chosen, std::vector<std::string>{"FR"});
  EXPECT_FALSE(bar.resultsPanel->activeOwn());
  EXPECT_TRUE(ActiveRows(bar.rows).empty());
}

TEST_F(SearchSceneTest, ClosedWhileResultsShowOnlyTheButtonShowsAndTakesTaps) {
  Compose();
  Tap(&bar.openButton->gameObject());
  Step(60);
  Tap(&bar.field->gameObject());
  Type("fra");
  Step(2);
  ASSERT_TRUE(bar.resultsPanel->activeOwn());
  ASSERT_FALSE(ActiveRows(bar.rows).empty());
  // Where the open bar and its first rows lay.
  std::vector<Vector2> spots;
  // Corners are read while the bar is open, because closing it moves the drawer. Corners 0 and 2
  // are diagonally opposite, so they give the full width and height.
  const auto open = RectFrame::Of(*bar.drawer).GetWorldCorners();
  const auto results = RectFrame::Of(*bar.resultsPanel).GetWorldCorners();
  // Five fractions give ten spots: for each, one at mid-height of the bar and one 40 pixels under
  // the top of the results. A bar from x = 100 to 500 would be probed at 108, 200, 300, 400 and
  // 492.
  for (float f : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f}) {
    spots.push_back({open[0].x + (open[2].x - open[0].x) * f, (open[0].y + open[2].y) / 2});
    spots.push_back({results[0].x + (results[2].x - results[0].x) * f, results[2].y - 40});
  }

  Tap(&bar.openButton->gameObject());
  // Long enough for the closing slide to end, after which the drawer object itself is switched
  // off.
  Step(65);
  EXPECT_FALSE(bar.drawer->activeOwn());
  EXPECT_FALSE(bar.resultsPanel->activeOwn());
  EXPECT_TRUE(ActiveRows(bar.rows).empty());
  EXPECT_EQ(bar.field->text(), "");
  // Nothing of the bar is drawn or hit beside the button.
  for (auto* g : bar.root->GetComponentsInChildren<engine::Graphic>())
    EXPECT_TRUE(g->gameObject().FindInParents<engine::Button>() == bar.openButton) << g->gameObject().name();
  // Hits on other parts of the canvas are accepted. A spot fails when the object hit belongs to
  // the search bar but does not sit under its open button.
  for (const Vector2& p : spots)
    for (const auto& hit : engine::EventSystem::RaycastScreenPoint(p))
      EXPECT_FALSE(hit.gameObject->FindInParents<GLD::Search::CountrySearchResultFormer>() &&
                   hit.gameObject->FindInParents<engine::Button>() != bar.openButton)
          << hit.gameObject->name() << " at " << p.x << ", " << p.y;

  // Opened again: an empty field, no results until typing.
  Tap(&bar.openButton->gameObject());
  Step(60);
  EXPECT_TRUE(bar.drawer->activeOwn());
  EXPECT_FALSE(bar.resultsPanel->activeOwn());
}

TEST_F(SearchSceneTest, TheOverviewShowsTheCountsOfPreparedPreferences) {
  // Written before Compose builds the store. The keys are the country code plus a fixed suffix,
  // and they are set in an order unlike the one expected in the list.
  for (const char* key : {"JP", "FR", "BR"}) engine::Prefs::SetInt(std::string(key) + "VisitedUserCountryStatus", 1);
  engine::Prefs::SetInt("ITWhantedUserCountryStatus", 1);
  Compose();
  Tap(&overview.openButton->gameObject());
  ASSERT_TRUE(overview.panel->activeOwn());
  EXPECT_EQ(overview.foundCountries->text(), "3");
  EXPECT_EQ(overview.totalCountries->text(), std::to_string(DataBase::Instance()->CountriesAmount()));
  auto rows = ActiveRows(overview.rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(NameOf(rows[0]), "Brazil");  // catalogue order
  EXPECT_EQ(NameOf(rows[1]), "France");
  EXPECT_EQ(NameOf(rows[2]), "Japan");

  Step(2);
  // Turning one toggle on turns the other off, and the count and rows switch to the wanted list
  // within the tap's two frames.
  Tap(&overview.wantedToggle->gameObject());
  EXPECT_FALSE(overview.visitedToggle->isOn());
  EXPECT_EQ(overview.foundCountries->text(), "1");
  ASSERT_EQ(ActiveRows(overview.rows).size(), 1u);
  EXPECT_EQ(NameOf(ActiveRows(overview.rows)[0]), "Italy");
  Tap(ActiveRows(overview.rows)[0]);
  EXPECT_EQ(chosen, std::vector<std::string>{"IT"});

  // The button that opened the panel also closes it.
  Tap(&overview.openButton->gameObject());
  EXPECT_FALSE(overview.panel->activeOwn());
}

TEST_F(SearchSceneTest, ALanguageChangeChangesTheWordsOnScreen) {
  Compose(Language::EN);
  // The placeholder is held as a more general type; the cast gives null if it is not a Text, which
  // the assertion catches before use.
  auto* placeholder = dynamic_cast<engine::Text*>(bar.field->placeholder.get());
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->text(), "Search for a country");
  auto* myCountries = overview.openButton->gameObject().GetComponentInChildren<engine::Text>();
  EXPECT_EQ(myCountries->text(), "My countries");

  // No frame is stepped between the change and the checks, so the texts must be rewritten inside
  // SetLanguage itself.
  LocalizationController::SetLanguage(Language::DE);
  EXPECT_EQ(placeholder->text(), "Land suchen");
  EXPECT_EQ(myCountries->text(), "Meine Länder");
  LocalizationController::SetLanguage(Language::RU);
  EXPECT_EQ(placeholder->text(), "Найти страну");
  Step(1);  // and it draws
}

}  // namespace
