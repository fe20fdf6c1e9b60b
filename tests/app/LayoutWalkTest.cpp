// The layout walk: every screen of the app on the desktop and phone sizes, in the five
// display languages, day and night, reached in one running app per screen size and
// looked at with the walker of support/LayoutWalk.h (controls on screen and reachable,
// texts that fit without a broken word, contrast of at least 4.5 : 1).
//
// One test per screen size (they run side by side); inside it, a table of languages x
// themes x states. Each language and theme loads the map scene afresh with the language
// and the stored theme set, as a start does; the states follow in the table's order, each
// from the bare map.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "MapSceneSupport.h"
#include "ads/CrossPromoOptions.h"
#include "ads/InterstitialWindowController.h"
#include "ads/Kotik.h"
#include "app/CountryPanel.h"
#include "app/CrossPromoTemplate.h"
#include "app/InterstitialWindows.h"
#include "app/SearchTemplates.h"
#include "core/AlertView.h"
#include "core/LocalizationController.h"
#include "core/Notification.h"
#include "engine/render/Font.h"
#include "engine/device/Device.h"
#include "engine/format/JsonNode.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "events/NoInternetScreen.h"
#include "map/CountryInfoLayoutSetter.h"
#include "map/CountryInfoPanelController.h"
#include "map/DoubleScrollRectInputHandler.h"
#include "map/ErrorScreen.h"
#include "map/InappLoader.h"
#include "map/SceneCanvas.h"
#include "map/SettingsPanel.h"
#include "map/SharePanel.h"
#include "support/LayoutWalk.h"
#include "support/Pacing.h"
#include "support/UiTestSupport.h"

namespace {

using engine::Object;
using engine::Vector2;
using GLD::CountryDisplay::CountryInfoPanelController;

struct ScreenCase {
  const char* name;
  int width, height;
};
const ScreenCase kScreens[] = {
    {"1280x720", 1280, 720}, {"1920x1080", 1920, 1080}, {"1080x1920", 1080, 1920},
    {"720x1280", 720, 1280}, {"1080x2400", 1080, 2400},
};

struct LanguageCase {
  const char* code;  // of the country names
  engine::SystemLanguage device;
  Localization::Language words;  // Spanish devices read the English words
  const char* query;             // lists five rows or more, long names among the first
};
const LanguageCase kLanguages[] = {
    {"EN", engine::SystemLanguage::English, Localization::Language::EN, "ine"},
    {"DE", engine::SystemLanguage::German, Localization::Language::DE, "in"},
    {"ES", engine::SystemLanguage::Spanish, Localization::Language::EN, "ent"},
    {"FR", engine::SystemLanguage::French, Localization::Language::FR, "t-"},
    {"RU", engine::SystemLanguage::Russian, Localization::Language::RU, "ре"},
};

using testsupport::Pointer;

// The app's pieces the states drive, found by type or name.
CountryInfoPanelController* Panel() { return Object::FindFirst<CountryInfoPanelController>(); }
Object* Named(const std::string& name) { return Object::Find(name); }

using testsupport::CentreOf;

class LayoutWalkTest : public maptest::MapSceneTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    width = GetParam().width;
    height = GetParam().height;
    maptest::MapSceneTest::SetUp();
    StartMap();
    camera()->SetEnabled(false);  // the world map is no part of the walk; it only costs time
  }

  // The keys of the catalogue's countries by the length of their name in `code`, longest first.
  static std::vector<std::string> LongestNamed(const std::string& code) {
    const engine::JsonNode names = engine::JsonNode::Parse(GLD::DataBase::Instance()->Translation());
    std::vector<std::pair<size_t, std::string>> byLength;
    for (const auto& entry : GLD::DataBase::Instance()->Data)
      byLength.emplace_back(engine::DecodeUtf8(names[entry.key][code].Value()).size(), entry.key);
    std::stable_sort(byLength.begin(), byLength.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<std::string> keys;
    for (auto& [n, key] : byLength) keys.push_back(key);
    return keys;
  }

  // A fresh map scene in the language and theme, as the app starts with them.
  void LoadMap(const LanguageCase& language, bool night) {
    engine::Application::SetSystemLanguage(language.device);
    Localization::LocalizationController::SetLanguage(language.words);
    GLD::DataBase::SaveThemeStatus(night ? 1 : 0);
    engine::SceneManager::LoadScene(app::kMapSceneName);
    Step(3);
    camera()->SetEnabled(false);
    canvasChildren.clear();
    if (engine::Transform* canvas = SceneCanvas::Instance())
      for (int i = 0; i < canvas->childCount(); ++i) canvasChildren.insert(&canvas->GetChild(i)->gameObject());
    longest = LongestNamed(language.code);
    this->language = &language;
  }

 public:
  // Back to the bare map: pop-ups gone, panel, lists and notice closed.
  void Reset() {
    std::vector<Object*> popUps;
    if (engine::Transform* canvas = SceneCanvas::Instance())
      for (int i = 0; i < canvas->childCount(); ++i)
        if (Object* child = &canvas->GetChild(i)->gameObject(); !canvasChildren.count(child)) popUps.push_back(child);
    for (Object* window : popUps) Object::Destroy(window);  // at once: outside a frame
    if (AlertView::instance) AlertView::instance->Hide();
    if (auto* panel = Panel()) {
      panel->ChangeNotesState(false);
      panel->ClosePannel();
    }
    if (Object* list = Named("ListPanel")) list->SetActive(false);
    if (auto* windows = Object::FindFirst<GameDev::InterstitialManager::InterstitialWindowController>();
        windows && windows->currentInterstitialWindow)
      Interstitial(windows->currentInterstitialWindow->Id)->ActivateInterstitialWindow(false);
    Step();
  }
  static GameDev::InterstitialManager::InterstitialWindowPtr Interstitial(const std::string& id) {
    return engine::Resources::LoadData<GameDev::InterstitialManager::InterstitialWindow>(app::InterstitialWindowPath(id));
  }
  void OpenInterstitial(const std::string& id) {
    Interstitial(id)->ActivateInterstitialWindow(true);
    Step();
  }

  // The cross-promotion window with its countdown over: the close cross instead.
  void CrossPromoCross() {
    auto timer = engine::Resources::LoadData<GameDev::InterstitialManager::Extensions::TimerOptions>(app::kTimerOptionsPath);
    const int length = timer->crossTime;
    timer->crossTime = 0;
    OpenInterstitial(app::kCrossPromoId);
    timer->crossTime = length;
  }
  // The popup as the pacing puts it up: armed long ago, the popup next (the editor passes
  // the ad's readiness).
  void SuggestionPopup() {
    testsupport::PopupDue();
    engine::Application::SetIsEditor(true);
    Kotik::Show();
    engine::Application::SetIsEditor(false);
    ASSERT_NE(Kotik::Instance(), nullptr);
    Step();
  }

  void OpenPanel() {
    GLD::CountryDataHolderAndHandler::CountryToShow().Raise(longest.front());
    Step();
  }
  void OpenNotes() {
    OpenPanel();
    Panel()->ChangeNotesState(true);
    Panel()->layoutSetter->inputField->SetText("Three days in the capital, then the coast by train.");
    Step();
  }
  void SwipeNotes() {
    OpenNotes();
    auto* swipe = Object::FindFirst<GLD::UI::DoubleScrollRectInputHandler>();
    ASSERT_NE(swipe, nullptr);
    engine::RectFrame& content = *swipe->horizontalRect->content;
    const engine::Vector3 p = content.localPosition();
    content.SetLocalPosition({-swipe->deleteButtonFeild->rect().width, p.y, 0});
    swipe->IsDeletePanelOpened = true;
    Step();
  }
  void OpenPicker() {
    OpenPanel();
    Panel()->WasHereStatus();  // the colour area shows for a visited country
    Step();
  }
  void Search() {
    Object* button = Named(app::kSearchButtonName);
    ASSERT_NE(button, nullptr);
    Pointer::Tap(CentreOf(*button));
    Step(65);  // the bar slides open over one second
    Object* field = Named(app::kSearchFieldName);
    ASSERT_NE(field, nullptr);
    field->GetComponent<engine::InputField>()->SetText(language->query);
    Step(2);
  }
  void Overview(bool visited) {
    // The five longest names, visited and wanted.
    for (size_t i = 0; i < 5; ++i) {
      auto data = GLD::DataBase::Instance()->GetCountryData(longest[i]);
      data->Visited = data->WhantToVisit = true;
      data->SaveVisitedAndWishData();
    }
    Object* button = Named(app::kOverviewButtonName);
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->onClick.Raise();
    QuietInterstitials();  // the lists' placement: its windows are walked on their own
    Step();
    if (!visited) {
      Object* wanted = Named("WantedToggle");
      ASSERT_NE(wanted, nullptr);
      wanted->GetComponent<engine::Toggle>()->SetIsOn(true);
    }
    Step(2);
  }
  void ClearAllConfirmation() {
    SettingsPanel::Open();
    Step();
    Object* clear = Named("ClearDataButton");
    ASSERT_NE(clear, nullptr) << "the settings window has no clear-all button";
    Pointer::Tap(CentreOf(*clear));
    Step();
  }

  std::set<Object*> canvasChildren;
  std::vector<std::string> longest;
  const LanguageCase* language = nullptr;
};

struct StateCase {
  const char* name;
  std::function<void(LayoutWalkTest&)> reach;
};

TEST_P(LayoutWalkTest, EveryScreenFitsAndReads) {
  const std::vector<StateCase> states = {
      {"map", [](LayoutWalkTest&) {}},
      {"panel", [](LayoutWalkTest& t) { t.OpenPanel(); }},
      {"notes open", [](LayoutWalkTest& t) { t.OpenNotes(); }},
      {"notes swiped to Delete", [](LayoutWalkTest& t) { t.SwipeNotes(); }},
      {"picker open", [](LayoutWalkTest& t) { t.OpenPicker(); }},
      {"overview visited", [](LayoutWalkTest& t) { t.Overview(true); }},
      {"overview wanted", [](LayoutWalkTest& t) { t.Overview(false); }},
      {"settings", [](LayoutWalkTest& t) { SettingsPanel::Open(); t.Step(); }},
      {"clear-all confirmation", [](LayoutWalkTest& t) { t.ClearAllConfirmation(); }},
      {"share", [](LayoutWalkTest& t) { SharePanel::Open(); t.Step(); }},
      {"error window", [](LayoutWalkTest& t) { ErrorScreen::Open(); t.Step(); }},
      {"no-internet window", [](LayoutWalkTest& t) { NoInternetScreen::Open(); t.Step(); }},
      {"busy overlay", [](LayoutWalkTest& t) { InappLoader::Switch(true); t.Step(); }},
      {"offer window: photos", [](LayoutWalkTest& t) { t.OpenInterstitial(app::kOfferPhotosId); }},
      {"offer window: share", [](LayoutWalkTest& t) { t.OpenInterstitial(app::kOfferShareId); }},
      {"cross-promotion window", [](LayoutWalkTest& t) { t.OpenInterstitial(app::kCrossPromoId); }},
      {"cross-promotion window: cross", [](LayoutWalkTest& t) { t.CrossPromoCross(); }},
      {"suggestion popup", [](LayoutWalkTest& t) { t.SuggestionPopup(); }},
      {"notice", [](LayoutWalkTest& t) {
         GameDev::Notifications::Notification::ShowNotification().Raise(
             GameDev::Notifications::NotificationType::NoInternet);
         t.Step();
       }},
      {"search", [](LayoutWalkTest& t) { t.Search(); }},  // last: the bar stays open
  };
  for (const LanguageCase& language : kLanguages)
    for (bool night : {false, true}) {
      LoadMap(language, night);
      for (const StateCase& state : states) {
        Reset();
        state.reach(*this);
        for (const testsupport::WalkFinding& f : testsupport::WalkScreen())
          ADD_FAILURE() << GetParam().name << " / " << language.code << " / " << (night ? "night" : "day") << " / "
                        << state.name << " / " << f.object << ": " << f.problem;
      }
    }
}

// A window resized while the app runs, from the desktop's landscape to a phone's portrait
// and back: the panel takes the other arrangement, and each screen walks clean.
class ResizedWindowTest : public maptest::MapSceneTest {};

TEST_F(ResizedWindowTest, ThePanelTakesTheArrangementOfEachOrientation) {
  StartMap();
  camera()->SetEnabled(false);
  GLD::CountryDataHolderAndHandler::CountryToShow().Raise("VC");
  Panel()->WasHereStatus();  // the colour area shows too
  Object* layout = &Panel()->layoutSetter->gameObject();
  for (auto [w, h, panelHeight] : {std::tuple{1280, 720, 460.0f}, {1080, 1920, 880.0f}, {720, 1280, 880.0f},
                                   {1920, 1080, 460.0f}}) {
    engine::Host::Resize(w, h);
    Step(2);
    EXPECT_FLOAT_EQ(engine::RectFrame::Of(*layout).rect().height, panelHeight) << w << "x" << h;
    for (const testsupport::WalkFinding& f : testsupport::WalkScreen())
      ADD_FAILURE() << w << "x" << h << " / EN / day / panel after a resize / " << f.object << ": " << f.problem;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutWalkTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
