// The country panel in a small map scene, driven by scripted taps, drags and typing
// through the event system; the store's preferences are read back as the app stores them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelTestSupport.h"
#include "core/LocalizationController.h"
#include "core/WordId.h"
#include "engine/device/Device.h"
#include "engine/ui/ScrollRect.h"
#include "map/DoubleScrollRectInputHandler.h"
#include "map/MapBackGroundController.h"

namespace paneltest {
namespace {

using GLD::DataBase;

// Names that differ in every language, one country lacking a French name, and one
// country ("DE") missing from the table.
void WriteNameTable(const storetest::Scratch& dir) {
  dir.Put("Resources/translates.json",
          "{\n"
          "  \"FR\": {\n    \"EN\": \"France\",\n    \"DE\": \"Frankreich\",\n    \"ES\": \"Francia\",\n"
          "    \"FR\": \"France (fr)\",\n    \"RU\": \"Франция\"\n  },\n"
          "  \"AF\": {\n    \"EN\": \"Afghanistan\",\n    \"DE\": \"Afghanistan (de)\",\n    \"ES\": \"Afganistán\",\n"
          "    \"RU\": \"Афганистан\"\n  },\n"
          "  \"US\": {\n    \"EN\": \"United States\",\n    \"DE\": \"Vereinigte Staaten\",\n    \"ES\": \"Estados Unidos\",\n"
          "    \"FR\": \"États-Unis\",\n    \"RU\": \"США\"\n  }\n"
          "}\n");
}

TEST_F(PanelTest, OpensOnATapWithTheNameInTheDeviceLanguage) {
  struct Case {
    engine::SystemLanguage language;
    const char* key;
    const char* name;
  };
  const Case cases[] = {
      {engine::SystemLanguage::English, "FR", "France"},
      {engine::SystemLanguage::German, "FR", "Frankreich"},
      {engine::SystemLanguage::Russian, "FR", "Франция"},
      {engine::SystemLanguage::Spanish, "US", "Estados Unidos"},
      {engine::SystemLanguage::French, "US", "États-Unis"},
      {engine::SystemLanguage::Italian, "FR", "France"},       // outside the five: EN
      {engine::SystemLanguage::French, "AF", "Afghanistan"},   // no French name: EN
      {engine::SystemLanguage::German, "DE", "DE"},            // not in the table: the key
  };
  WriteNameTable(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::SystemLanguageName(c.language)) + " " + c.key);
    engine::World::Reset();
    Roots();
    engine::Application::SetSystemLanguage(c.language);
    BuildScene();
    EXPECT_FALSE(panel->IsShown());
    TapCountry(c.key);
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(ShownName(), c.name);
    EXPECT_EQ(View().flag->sprite, DataBase::Instance()->GetCountryData(c.key)->sprite());
    ASSERT_TRUE(View().flag->sprite);
  }
}

TEST_F(PanelTest, TheControlsShowTheirWordsInTheCurrentLanguage) {
  using Localization::LocalizationController;
  TapCountry("US");
  EXPECT_EQ(View().Visited->text->text(), LocalizationController::GetWord(Localization::BeenThere));
  EXPECT_EQ(View().WhantHere->text->text(), LocalizationController::GetWord(Localization::WantToGo));
  EXPECT_FALSE(View().Visited->text->text().empty());
  LocalizationController::SetLanguage(Localization::Language::RU);
  EXPECT_EQ(View().Visited->text->text(), LocalizationController::GetWord(Localization::BeenThere));
  EXPECT_NE(View().Visited->text->text(),
            LocalizationController::GetWord(Localization::BeenThere, Localization::Language::EN));
}

TEST_F(PanelTest, AnUnmarkedCountryHidesTheColourAreaUntilBeenThere) {
  TapCountry("US");
  EXPECT_FALSE(View().colorPannel->activeOwn());
  EXPECT_FALSE(View().spacingPannel->activeOwn());
  Pointer::Tap(at::Visited);
  EXPECT_TRUE(panel->currentCountryData->Visited);
  EXPECT_TRUE(View().colorPannel->activeOwn());
  EXPECT_TRUE(View().spacingPannel->activeOwn());
  EXPECT_FALSE(StoredVisited("US"));  // in memory only
  Pointer::Tap(at::Visited);
  EXPECT_FALSE(View().colorPannel->activeOwn());
  Pointer::Tap(at::Want);
  EXPECT_TRUE(panel->currentCountryData->WhantToVisit);
  EXPECT_TRUE(View().colorPannel->activeOwn());
}

// A country without an own colour stores the scheme colour as the picker rebuilds it,
// keeps its own-colour flag at 0, and so goes on following the scheme on the map.
TEST_F(PanelTest, AFlagZeroCountryStoresTheSchemeColourAndFollowsTheScheme) {
  const Color scheme = DataBase::Instance()->CountryColor();
  TapCountry("AF");
  const Color rebuilt = Rebuilt(scheme);
  EXPECT_EQ(StoredColour("AF"), rebuilt);
  EXPECT_EQ(DataBase::Instance()->GetCountryData("AF")->color, rebuilt);
  EXPECT_EQ(OwnColourFlag("AF"), 0);
  EXPECT_EQ(View().colorButton->image->color(), rebuilt);
  // A scheme change recolours it on the map; a flag left at 1 would pin the old colour.
  const Color next{0.8f, 0.3f, 0.5f, 1};
  GLD::UI::MapBackGroundController::ChangeDefaultCountriesColour().Raise(next);
  EXPECT_EQ(countries["AF"]->color(), next);
}

TEST_F(PanelTest, AnOwnColourSurvivesTwentyOpeningsWithinAMillionth) {
  const Color own{0.31f, 0.57f, 0.83f, 1};
  DataBase::Instance()->SavePlayerCountryColor("US", own);
  for (int i = 0; i < 20; ++i) {
    TapCountry(i % 2 ? "FR" : "US");
    TapCountry("US");
  }
  const Color now = DataBase::Instance()->GetCountryData("US")->color;
  EXPECT_NEAR(now.r, own.r, 1e-6f);
  EXPECT_NEAR(now.g, own.g, 1e-6f);
  EXPECT_NEAR(now.b, own.b, 1e-6f);
  EXPECT_EQ(now.a, 1.0f);
  EXPECT_EQ(OwnColourFlag("US"), 1);
}

// A pick is stored at once (in the file: a crash right after keeps it) and recolours the
// map and the colour button in the frame of the pick.
TEST_F(PanelTest, APickRecoloursMapAndButtonInThatFrameAndIsSavedAtOnce) {
  TapCountry("FR");
  Pointer::Tap(at::Visited);
  const Color before = countries["FR"]->color();
  Pointer::Press(at::PickerSquare);
  const Color picked = panel->colorPicker->color();
  EXPECT_NE(picked, before);
  EXPECT_EQ(countries["FR"]->color(), picked);
  EXPECT_EQ(View().colorButton->image->color(), picked);
  EXPECT_EQ(OwnColourFlag("FR"), 1);
  Pointer::MoveTo(at::PickerSquare + Vector2{20, -20});  // a drag: each report is stored
  const Color dragged = panel->colorPicker->color();
  EXPECT_NE(dragged, picked);
  EXPECT_EQ(countries["FR"]->color(), dragged);
  Pointer::Release(at::PickerSquare + Vector2{20, -20});
  KillAndStart();
  EXPECT_EQ(StoredColour("FR"), dragged);
}

// Mended: a tap on another country while the panel shows saves what was marked and typed
// for the country on show before the next one opens, and none of it reaches the next one.
TEST_F(PanelTest, TappingAnotherCountrySavesTheShownOneFirst) {
  TapCountry("FR");
  Pointer::Tap(at::Visited);
  Pointer::Tap(at::NoteButton);
  Pointer::Tap(at::Notes);
  Pointer::Type("Paris in May");
  ASSERT_TRUE(View().inputField->isFocused());
  TapCountry("US");
  EXPECT_EQ(ShownName(), "Land US");
  EXPECT_FALSE(panel->currentCountryData->Visited);
  EXPECT_EQ(View().Notes(), "");
  EXPECT_EQ(View().inputField->text(), "");
  EXPECT_FALSE(View().colorPannel->activeOwn());
  EXPECT_TRUE(StoredVisited("FR"));
  EXPECT_EQ(StoredNotes("FR"), "Paris in May");
  EXPECT_TRUE(Listed("FR"));
  EXPECT_FALSE(StoredVisited("US"));
  EXPECT_EQ(StoredNotes("US"), "<none>");
  EXPECT_FALSE(Listed("US"));
  // Back on the first: it shows what was kept, with its notes area open (saved this run).
  TapCountry("FR");
  EXPECT_TRUE(panel->currentCountryData->Visited);
  EXPECT_EQ(View().Notes(), "Paris in May");
  EXPECT_TRUE(panel->NotePanel->activeOwn());
  EXPECT_FALSE(panel->NoteButton->activeOwn());
}

// Nothing changed: a second tap on the country on show saves nothing.
TEST_F(PanelTest, ReopeningAnUnchangedCountryStoresNothing) {
  TapCountry("DE");
  TapCountry("DE");
  EXPECT_FALSE(Listed("DE"));
  EXPECT_EQ(StoredNotes("DE"), "<none>");
}

TEST_F(PanelTest, ClosePannelAloneStoresNothing) {
  TapCountry("FR");
  Pointer::Tap(at::Visited);
  Pointer::Tap(at::NoteButton);
  Pointer::Tap(at::Notes);
  Pointer::Type("draft");
  panel->ClosePannel();
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(StoredVisited("FR"));
  EXPECT_EQ(StoredNotes("FR"), "<none>");
  EXPECT_FALSE(Listed("FR"));
  // The next opening reloads the marks from the preferences.
  TapCountry("FR");
  EXPECT_FALSE(panel->currentCountryData->Visited);
}

TEST_F(PanelTest, TheCloseButtonSavesThenHides) {
  TapCountry("US");
  Pointer::Tap(at::Want);
  Pointer::Tap(at::Close);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_TRUE(StoredWanted("US"));
  EXPECT_FALSE(StoredVisited("US"));
  EXPECT_TRUE(Listed("US"));
  EXPECT_EQ(StoredNotes("US"), "");
  // The map above the panel stays tappable; the panel's own rectangle takes its taps.
  Pointer::Tap(at::Empty);
  EXPECT_FALSE(panel->IsShown());
}

TEST_F(PanelTest, BlankNotesAreStoredButCountAsNoNotes) {
  TapCountry("AF");
  Pointer::Tap(at::NoteButton);
  Pointer::Tap(at::Notes);
  Pointer::Type("   ");
  Pointer::Tap(at::Close);
  EXPECT_EQ(StoredNotes("AF"), "   ");
  EXPECT_FALSE(DataBase::Instance()->GetCountryData("AF")->HasNotes);
  EXPECT_TRUE(Listed("AF"));
  TapCountry("AF");
  EXPECT_FALSE(panel->NotePanel->activeOwn());
  EXPECT_TRUE(panel->NoteButton->activeOwn());
  EXPECT_FALSE(panel->NoteButtonPlug->activeOwn());
}

TEST(PanelBlankText, WhiteSpaceOfEveryKindIsBlank) {
  using C = GLD::CountryDisplay::CountryInfoPanelController;
  for (const char* blank : {"", " ", "   ", "\t\n\r", "\u00a0", "\u3000 \u2003"}) EXPECT_TRUE(C::IsBlank(blank)) << blank;
  for (const char* text : {"a", "  x ", "\u200b", "\xff"}) EXPECT_FALSE(C::IsBlank(text)) << text;
}

// A swipe on the notes reveals the delete field; its button clears and stores the empty
// notes, keeps the visited mark, and takes the country off the saved-country list.
TEST_F(PanelTest, ClearNotesOnAVisitedCountryKeepsTheMarkAndLeavesTheList) {
  TapCountry("FR");
  Pointer::Tap(at::Visited);
  Pointer::Tap(at::NoteButton);
  Pointer::Tap(at::Notes);
  Pointer::Type("to be deleted");
  Pointer::Tap(at::Close);
  ASSERT_TRUE(Listed("FR"));
  TapCountry("FR");
  ASSERT_TRUE(panel->NotePanel->activeOwn());
  Pointer::Drag(at::Notes, at::Notes + Vector2{-80, 0});
  Pointer::Step(40);
  auto* swipe = View().inputField->GetComponent<GLD::UI::DoubleScrollRectInputHandler>();
  ASSERT_TRUE(swipe->IsDeletePanelOpened);
  Pointer::Tap({590, 112});  // the delete field, now beside the shifted input
  EXPECT_EQ(StoredNotes("FR"), "");
  EXPECT_TRUE(StoredVisited("FR"));
  EXPECT_FALSE(Listed("FR"));
  EXPECT_FALSE(panel->currentCountryData->HasNotes);
  EXPECT_FALSE(panel->NotePanel->activeOwn());
  EXPECT_TRUE(panel->NoteButton->activeOwn());
}

TEST_F(PanelTest, NightThemeGivesASelectedMarkTheSelectedNightColours) {
  Object* theme = Object::Create("ThemeSwitcher");
  auto* toggle = theme->AddComponent<engine::Toggle>();
  toggle->SetIsOnWithoutNotify(true);
  auto* switcher = theme->AddComponent<GLD::UI::ThemeSwitcher>();
  switcher->themeToggle = toggle;
  View().Visited->themeSwitcher = switcher;
  View().WhantHere->themeSwitcher = switcher;
  TapCountry("FR");
  Pointer::Tap(at::Visited);
  const GLD::UI::ButtonColorSwithcer& v = *View().Visited;
  EXPECT_EQ(v.imageBack->color(), v.backColorSelectedNight);
  EXPECT_EQ(v.text->color(), v.textColorSelectedNight);
  EXPECT_EQ(v.icon->color(), v.IconColorSelectedNight);
  const GLD::UI::ButtonColorSwithcer& w = *View().WhantHere;
  EXPECT_EQ(w.imageBack->color(), w.backColorDefaultNight);
  EXPECT_EQ(w.text->color(), w.TextColorDefaultNight);
  // Day again: the day colours.
  toggle->SetIsOnWithoutNotify(false);
  Pointer::Tap(at::Visited);
  Pointer::Tap(at::Visited);
  EXPECT_EQ(v.imageBack->color(), v.backColorSelected);
  EXPECT_EQ(v.text->color(), v.textColorSelected);
}

TEST(ButtonColorSwithcerDefaults, TenColoursStartTransparentBlack) {
  engine::World::Reset();
  auto* look = engine::Object::Create("Mark")->AddComponent<GLD::UI::ButtonColorSwithcer>();
  EXPECT_EQ(look->backColorDefault, Color::white);
  EXPECT_EQ(look->backColorDefaultNight, Color::black);
  for (const Color* c : {&look->backColorSelected, &look->TextColorDefault, &look->textColorSelected,
                         &look->IconColorDefault, &look->IconColorSelected, &look->backColorSelectedNight,
                         &look->TextColorDefaultNight, &look->textColorSelectedNight, &look->IconColorDefaultNight,
                         &look->IconColorSelectedNight})
    EXPECT_EQ(*c, Color(0, 0, 0, 0));
  EXPECT_FALSE(look->IsNightThemeOn());  // no theme switch: day
  engine::World::Reset();
}

// ---- The swipe of the notes

class NotesSwipe : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    TapCountry("FR");
    Pointer::Tap(at::NoteButton);
    swipe = View().inputField->GetComponent<GLD::UI::DoubleScrollRectInputHandler>();
    content = swipe->horizontalRect->content.get();
    width = swipe->deleteButtonFeild->rect().width;
  }
  // A sideways drag that leaves the content at `share` x the delete field's width to the
  // left when released. The drag begins 12 px out (past the threshold of 10); the
  // content follows the pointer from there, at 2 layout units per screen pixel.
  void SwipeTo(float share) {
    const Vector2 begin = at::Notes + Vector2{-12, 0};
    Pointer::Press(at::Notes);
    Pointer::MoveTo(begin);
    ASSERT_TRUE(swipe->IsHorizontalDelta);
    ASSERT_FALSE(View().inputField->isFocused());
    const Vector2 end = begin + Vector2{-share * width / 2, 0};
    Pointer::MoveTo(end);
    ASSERT_NEAR(content->localPosition().x, -share * width, 1e-3f);
    Pointer::Release(end);
  }
  GLD::UI::DoubleScrollRectInputHandler* swipe = nullptr;
  engine::RectFrame* content = nullptr;
  float width = 0;
};

TEST_F(NotesSwipe, PastTheBorderSnapsOpenInTheSnapTime) {
  SwipeTo(0.6f);
  EXPECT_TRUE(swipe->IsDeletePanelOpened);
  Pointer::Step(6);  // 0.1 s: on the way (each frame closes part of what is left)
  const float x = content->localPosition().x;
  EXPECT_LT(x, -0.6f * width);
  EXPECT_GT(x, -width + 1);
  Pointer::Step(31);  // past 0.6 s: exactly there
  EXPECT_EQ(content->localPosition().x, -width);
  EXPECT_EQ(content->localPosition().z, 0.0f);
}

TEST_F(NotesSwipe, AtTheBorderSnapsShut) {
  SwipeTo(0.5f);
  EXPECT_FALSE(swipe->IsDeletePanelOpened);
  Pointer::Step(37);
  EXPECT_EQ(content->localPosition().x, 0.0f);
}

// An instant close by a click leaves IsDeletePanelOpened set (kept), and a vertical drag
// after it shuts the field again at once.
TEST_F(NotesSwipe, AClickShutsTheOpenFieldAtOnceAndFocusesTheInput) {
  SwipeTo(0.8f);
  Pointer::Step(40);
  ASSERT_EQ(content->localPosition().x, -width);
  Pointer::Tap({400, 112});  // on the input, left of the delete field
  EXPECT_EQ(content->localPosition().x, 0.0f);
  EXPECT_TRUE(View().inputField->isFocused());
  EXPECT_TRUE(swipe->IsDeletePanelOpened);
  EXPECT_FALSE(swipe->horizontalRect->horizontal);
  Pointer::Drag({400, 100}, {402, 140});
  EXPECT_FALSE(swipe->IsHorizontalDelta);
  EXPECT_EQ(content->localPosition().x, 0.0f);
  EXPECT_FALSE(View().inputField->isFocused());
}

// ---- Across runs

TEST_F(PanelTest, MarksNotesAndColourComeBackAfterARestartWithTheNotesAreaClosed) {
  TapCountry("US");
  Pointer::Tap(at::Visited);
  Pointer::Tap(at::NoteButton);
  Pointer::Tap(at::Notes);
  Pointer::Type("Road trip");
  Pointer::Tap(at::PickerSquare);
  const Color picked = panel->colorPicker->color();
  Pointer::Tap(at::Close);

  RestartApp();
  EXPECT_EQ(countries["US"]->color(), picked);  // listed with flag 1: its own colour at start
  TapCountry("US");
  EXPECT_TRUE(panel->currentCountryData->Visited);
  EXPECT_EQ(View().Notes(), "Road trip");
  EXPECT_EQ(View().inputField->text(), "Road trip");
  EXPECT_EQ(View().colorButton->image->color(), picked);
  EXPECT_EQ(countries["US"]->color(), picked);
  // HasNotes is of this run only: the notes area starts closed (kept).
  EXPECT_FALSE(panel->NotePanel->activeOwn());
  EXPECT_TRUE(panel->NoteButton->activeOwn());
}

}  // namespace
}  // namespace paneltest
