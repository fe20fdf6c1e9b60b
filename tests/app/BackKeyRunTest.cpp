// The phone's back key over the real map scene: the newest screen closes, as its own close
// button would close it (the suggestion popup's No among them), and only once; the storage permission asked for at the map's start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MapSceneSupport.h"
#include "ads/Kotik.h"
#include "app/ClearDataWindow.h"
#include "app/SettingsShare.h"
#include "engine/device/Device.h"
#include "events/NoInternetScreen.h"
#include "map/AndroidBackButtonHandler.h"
#include "map/CountryInfoPanelController.h"
#include "map/ErrorScreen.h"
#include "map/SettingsPanel.h"
#include "map/SharePanel.h"
#include "map/PrefsFileProbe.h"
#include "support/Pacing.h"
#include "support/RunApp.h"
#include "support/UiTestSupport.h"

namespace {

using engine::Object;
using engine::Prefs;
using engine::Vector2;
using GLD::CountryDisplay::CountryInfoPanelController;

// Settings and share play a hide of a second before they go.
constexpr int kHideFrames = 70;

class BackKeyRunTest : public maptest::MapSceneTest {
 protected:
  void SetUp() override {
    maptest::MapSceneTest::SetUp();
    StartMap();
    QuietInterstitials();
  }

  static void Back() {
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Step();
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Step();
  }
  // A tap in the middle of the named object (below `under`, when given).
  static void Tap(const std::string& name, Object* under = nullptr) {
    Object* o = under ? FindBelow(*under, name) : Object::Find(name);
    ASSERT_NE(o, nullptr) << name;
    const Vector2 at = testsupport::CentreOf(*o);
    Press(at);
    Release(at);
  }
  static Object* FindBelow(Object& root, const std::string& name) {
    for (size_t i = 0; i < root.ChildCount(); ++i) {
      Object* child = root.GetChild(i);
      if (child->name() == name) return child;
      if (Object* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
  }
  static CountryInfoPanelController* Panel() { return Object::FindFirst<CountryInfoPanelController>(); }
  size_t KotikShows() const {
    size_t n = 0;
    for (const std::string& line : log.logs) n += line == "Kotik Show";
    return n;
  }
};

TEST_F(BackKeyRunTest, EachPressClosesTheNewestScreenThenNothing) {
  GLD::CountryDataHolderAndHandler::CountryToShow().Raise("FR");
  Step();
  ASSERT_TRUE(Panel()->IsShown());
  Tap("VisitedButton");
  SettingsPanel::Open();  // as its button does (the open panel covers the button)
  Step(5);
  ASSERT_NE(SettingsPanel::Instance(), nullptr);

  Back();
  EXPECT_EQ(KotikShows(), 1u) << "the settings window closed as its cross closes it";
  EXPECT_TRUE(Panel()->IsShown()) << "one press closes the window, not the panel below";
  Step(kHideFrames);
  EXPECT_EQ(SettingsPanel::Instance(), nullptr);
  EXPECT_EQ(Prefs::GetInt("FRVisitedUserCountryStatus", 0), 0) << "marks are stored when the panel saves";

  Back();
  EXPECT_FALSE(Panel()->IsShown());
  EXPECT_EQ(Prefs::GetInt("FRVisitedUserCountryStatus", 0), 1) << "the panel's close saves first";

  log.Clear();
  Back();  // the bare map has no handler
  Step(5);
  EXPECT_TRUE(log.errors.empty());
  EXPECT_TRUE(log.exceptions.empty());
  EXPECT_EQ(AndroidBackButtonHandler::currentBackButtonHandler().get(), nullptr);

  Restart();
  GLD::CountryDataHolderAndHandler::CountryToShow().Raise("FR");
  Step();
  ASSERT_TRUE(Panel()->currentCountryData);
  EXPECT_TRUE(Panel()->currentCountryData->Visited) << "a new store reads the mark";
}

TEST_F(BackKeyRunTest, ATapAndAPressEachCloseSettingsOnce) {
  Tap(app::kSettingsButtonName);
  Step(5);
  ASSERT_NE(SettingsPanel::Instance(), nullptr);
  Tap("CloseButton", &SettingsPanel::Instance()->gameObject());
  Step(kHideFrames);
  EXPECT_EQ(SettingsPanel::Instance(), nullptr);
  EXPECT_EQ(KotikShows(), 1u);

  Tap(app::kSettingsButtonName);
  Step(5);
  Back();
  Step(10);
  Back();  // during the hide: the window is already closing, the press is the map's
  Step(kHideFrames);
  EXPECT_EQ(SettingsPanel::Instance(), nullptr);
  EXPECT_EQ(KotikShows(), 2u);
}

TEST_F(BackKeyRunTest, EveryWindowOfTheMapClosesOnThePress) {
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<bool()> isOpen;
  } cases[] = {
      {"share", SharePanel::Open, [] { return SharePanel::Instance() != nullptr; }},
      {"error", ErrorScreen::Open, [] { return ErrorScreen::Instance() != nullptr; }},
      {"no internet", NoInternetScreen::Open, [] { return NoInternetScreen::Instance() != nullptr; }},
      {"clear-all confirmation", app::ClearDataWindow::Open,
       [] { return app::ClearDataWindow::Instance() != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    Step(5);
    ASSERT_TRUE(c.isOpen());
    Back();
    Step(kHideFrames);
    EXPECT_FALSE(c.isOpen());
  }
  EXPECT_EQ(AndroidBackButtonHandler::currentBackButtonHandler().get(), nullptr);
}

// Settings closed by the key open the suggestion popup; the next press is its No, once.
TEST_F(BackKeyRunTest, APressClosesTheSuggestionPopupOnceAsItsNoDoes) {
  testsupport::PopupDue();
  engine::Application::SetIsEditor(true);  // the ad's readiness passed
  SettingsPanel::Open();
  Step(5);
  Back();
  ASSERT_NE(Kotik::Instance(), nullptr) << "the settings' close put it up";
  Step(kHideFrames);
  ASSERT_EQ(SettingsPanel::Instance(), nullptr);
  ASSERT_NE(Kotik::Instance(), nullptr) << "it outlives the settings window";

  int closes = 0;
  Kotik::StateChange().Add(this, this, [&closes](bool state) { closes += !state; });
  Back();
  EXPECT_EQ(Kotik::Instance(), nullptr);
  Back();
  Step(5);
  EXPECT_EQ(closes, 1) << "one press, one close";
  EXPECT_EQ(AndroidBackButtonHandler::currentBackButtonHandler().get(), nullptr);
  engine::Application::SetIsEditor(false);
}

TEST_F(BackKeyRunTest, TheMapAsksOnceForTheStoragePermission) {
  EXPECT_EQ(engine::Device::PermissionRequests(),
            std::vector<std::string>{"android.permission.READ_EXTERNAL_STORAGE"});
}

// The README's run, as a newcomer pastes it: the shipped assets with "country_closed" off,
// the consent given, examples/back-key.txt.
TEST(BackKeyRun, TheReadmeRunSavesTheMarkAndClosesSettingsOnce) {
  testsupport::ScratchDir dir;
  namespace fs = std::filesystem;
  fs::copy(GL_ASSETS_DIR, dir.path() / "assets", fs::copy_options::recursive);
  const std::string config = "assets/StreamingAssets/default_storage_config.json";
  std::string json = dir.Get(config);
  const std::string on = "\"country_closed\": true";
  ASSERT_NE(json.find(on), std::string::npos);
  json.replace(json.find(on), on.size(), "\"country_closed\": false");
  dir.Put(config, json);
  const std::string examples = std::string(GL_ASSETS_DIR) + "/../examples/";
  ASSERT_EQ(testsupport::RunAppBinary({"--headless", "--frames", "300", "--data", dir / "data", "--assets",
                                       dir / "assets", "--settings", examples + "consented.json", "--input",
                                       examples + "back-key.txt"}),
            0);
  EXPECT_EQ(prefsprobe::SavedNumber(dir / "data/prefs.sqlite", "FRVisitedUserCountryStatus"), 1.0);
  const std::string log = dir.Get("data/Player.log");
  size_t shows = 0;
  for (size_t at = log.find("Kotik Show"); at != std::string::npos; at = log.find("Kotik Show", at + 1)) ++shows;
  EXPECT_EQ(shows, 1u);
}

}  // namespace
