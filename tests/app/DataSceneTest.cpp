// The data scene at build index 1: the store loads the catalogue and LoadOnInit moves on
// to the map's scene; over the test catalogue and, when present, over the app's own data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/DataScene.h"
#include "engine/storage/Resources.h"
#include "engine/scene/SceneManager.h"
#include "map/DataBase.h"
#include "map/StoreTestSupport.h"
#include "support/OffersService.h"

namespace {

using engine::Object;
using engine::SceneManager;
using GLD::DataBase;

class DataSceneTest : public storetest::StoreTest {
 protected:
  // Runs start-up's hand-over to index 1, then frames until the map's scene is active.
  void RunToTheMap() {
    offers.Use();  // the interstitial scheduler asks for its configuration
    SceneManager::SetBuildOrder({{"SceneCustomCode", [] {}},
                                 {app::kDataSceneName, app::BuildDataScene},
                                 {"SceneMap", [] { Object::Create("MapMarker"); }}});
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, app::kDataSceneName);
    EXPECT_NE(Object::Find("DataBase"), nullptr);
    EXPECT_NE(Object::Find("LoadOnInit"), nullptr);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_NE(Object::Find("MapMarker"), nullptr);
  }
  testsupport::OffersService offers;
};

TEST_F(DataSceneTest, TheStoreLoadsTheCatalogueAndTheSceneMovesOnToTheMap) {
  RunToTheMap();
  ASSERT_NE(DataBase::Instance(), nullptr);
  EXPECT_TRUE(DataBase::IsInited());
  EXPECT_TRUE(DataBase::Instance()->gameObject().SurvivesSceneLoads());
  ASSERT_EQ(DataBase::Instance()->CountriesAmount(), 4);
  EXPECT_EQ(DataBase::Instance()->Data[0].key, "FR");
  EXPECT_EQ(Object::Find("LoadOnInit"), nullptr);

  // Coming back to the data scene leaves the running store and its catalogue alone.
  DataBase* store = DataBase::Instance();
  auto fr = store->GetCountryData("FR");
  SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_EQ(DataBase::Instance(), store);
  EXPECT_EQ(store->GetCountryData("FR"), fr);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
}

TEST_F(DataSceneTest, TheAppsOwnCatalogueLoadsWholeWithFlagsAndNames) {
  const std::string resources = std::string(GL_ASSETS_DIR) + "/Resources";
  if (!std::filesystem::exists(resources + "/countries.json")) GTEST_SKIP() << "no app data under " << resources;
  engine::Resources::SetRoot(resources);
  RunToTheMap();
  DataBase* store = DataBase::Instance();
  ASSERT_NE(store, nullptr);
  EXPECT_GE(store->CountriesAmount(), 190);
  for (const auto& entry : store->Data) {
    EXPECT_EQ(entry.key.size(), 2u) << entry.key;
    EXPECT_TRUE(entry.data->sprite()) << entry.key;
  }
  EXPECT_NE(store->GetCountryData("FR"), nullptr);
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
}

}  // namespace
