// Clear-all through the app as a user meets it: a prepared data folder (France and Japan
// marked, with notes, own colours, one photo each, on the saved list), the settings
// window's "Clear all data", its confirmation window. Cancel changes nothing; Clear erases
// all of it, on the map, in the open list, in the stored preferences and the photo files,
// and it stays erased after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "MapSceneSupport.h"
#include "app/ClearDataWindow.h"
#include "app/SearchTemplates.h"
#include "app/SettingsShare.h"
#include "engine/storage/DataFolder.h"
#include "map/CountryImage.h"
#include "map/ImageDownloader.h"
#include "map/PhotoController.h"
#include "map/SettingsPanel.h"
#include "map/UserDataOverviewController.h"
#include "support/UiTestSupport.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Prefs;
using engine::Vector2;
namespace fs = std::filesystem;

const Color kOwn{0.8f, 0.3f, 0.2f, 1};
const char* const kKeys[] = {"FR", "JP"};

class ClearAllRunTest : public maptest::MapSceneTest {
 protected:
  void SetUp() override {
    maptest::MapSceneTest::SetUp();
    for (const char* key : kKeys) {
      const std::string k = key;
      Prefs::SetInt(k + "VisitedUserCountryStatus", 1);
      Prefs::SetInt(k + "WhantedUserCountryStatus", 1);
      Prefs::SetString(k + "UserNotes", "notes of " + k);
      Prefs::SetString("UserCountryColor" + k, R"({"r":0.8,"g":0.3,"b":0.2,"a":1})");
      Prefs::SetInt(k + "IsColorDefUserCountryStatus", 1);
      const int id = GLD::UI::PhotoController::GetCountryId(k);
      Prefs::SetInt(GLD::UI::PhotoController::GetCountryPrefsKey(id), 1);
      for (auto size : {ImagePicking::PhotoSize::BIG, ImagePicking::PhotoSize::SMALL, ImagePicking::PhotoSize::ICON})
        std::ofstream(ImagePicking::ImageDownloader::PhotoPath(size, id, 0)) << "jpeg";
    }
    Prefs::SetString("DEFAULT_SAVE_USER_DATA_LIST", R"({"SavedCountry":["FR","JP"]})");
    Prefs::Save();
    StartMap();
  }

  static void Tap(const std::string& name) {
    Object* o = Object::Find(name);
    ASSERT_NE(o, nullptr) << name;
    const Vector2 at = testsupport::CentreOf(*o);
    Press(at);
    Release(at);
    Step();
  }
  static Color MapColour(const std::string& key) { return country(key)->GetComponent<GLD::CountryImage>()->color(); }
  static int ListedRows() {
    auto* list = Object::FindFirst<GLD::Search::UserDataOverviewController>();
    return list ? std::stoi(list->SearchFoundCountries->text()) : -1;
  }
  static bool HasPhoto(const std::string& key) {
    return fs::exists(ImagePicking::ImageDownloader::PhotoPath(ImagePicking::PhotoSize::SMALL,
                                                              GLD::UI::PhotoController::GetCountryId(key), 0));
  }
  void ExpectKept() {
    for (const char* key : kKeys) {
      SCOPED_TRACE(key);
      EXPECT_EQ(MapColour(key), kOwn);
      EXPECT_EQ(Prefs::GetInt(std::string(key) + "VisitedUserCountryStatus"), 1);
      EXPECT_EQ(Prefs::GetString(std::string(key) + "UserNotes"), "notes of " + std::string(key));
      EXPECT_TRUE(HasPhoto(key));
    }
  }
  void ExpectCleared() {
    const Color scheme = GLD::DataBase::Instance()->CountryColor();
    for (const char* key : kKeys) {
      SCOPED_TRACE(key);
      const std::string k = key;
      EXPECT_EQ(MapColour(k), scheme);
      EXPECT_EQ(Prefs::GetInt(k + "VisitedUserCountryStatus", 0), 0);
      EXPECT_EQ(Prefs::GetInt(k + "WhantedUserCountryStatus", 0), 0);
      EXPECT_FALSE(Prefs::HasKey(k + "UserNotes"));
      EXPECT_FALSE(Prefs::HasKey("UserCountryColor" + k));
      EXPECT_FALSE(Prefs::HasKey(GLD::UI::PhotoController::GetCountryPrefsKey(GLD::UI::PhotoController::GetCountryId(k))));
      EXPECT_FALSE(HasPhoto(k));
    }
    EXPECT_TRUE(GLD::DataBase::Instance()->userSavedCountryData.SavedCountry.empty());
    EXPECT_TRUE(GLD::DataBase::Instance()->GetCountries(true).empty());
    EXPECT_TRUE(GLD::DataBase::Instance()->GetCountries(false).empty());
  }
};

TEST_F(ClearAllRunTest, CancelKeepsEverythingAndClearErasesItForGood) {
  Tap(app::kOverviewButtonName);
  ASSERT_EQ(ListedRows(), 2);
  ExpectKept();
  // The lists' opening is a placement of the app's own interstitials: no window, no block.
  QuietInterstitials();

  Tap(app::kSettingsButtonName);
  ASSERT_NE(SettingsPanel::Instance(), nullptr);
  Tap(app::kClearDataButtonName);
  ASSERT_NE(app::ClearDataWindow::Instance(), nullptr);
  Tap(app::kClearDataCancelName);
  EXPECT_EQ(app::ClearDataWindow::Instance(), nullptr);
  ExpectKept();
  EXPECT_EQ(ListedRows(), 2);

  Tap(app::kClearDataButtonName);
  Tap(app::kClearDataConfirmName);
  EXPECT_EQ(app::ClearDataWindow::Instance(), nullptr);
  ExpectCleared();
  EXPECT_EQ(ListedRows(), 0);  // the list on screen, filled again

  Restart();
  ExpectCleared();
}

}  // namespace
