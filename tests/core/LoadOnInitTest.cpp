// LoadOnInit: the data-loading scene moves on to the next build index once the user data
// store has initialised, whether that happens before or after LoadOnInit first runs.
#include <gtest/gtest.h>

#include <string>

#include "core/LoadOnInit.h"
#include "engine/scene/SceneManager.h"
#include "map/DataBase.h"
#include "map/StoreTestSupport.h"

namespace {

using engine::Object;
using engine::SceneManager;
using GLD::DataBase;

class LoadOnInitTest : public storetest::StoreTest {
 protected:
  void BuildOrder(std::function<void()> dataScene) {
    SceneManager::SetBuildOrder({{"Start", [] {}},
                                 {"Data", std::move(dataScene)},
                                 {"Map", [] { Object::Create("MapMarker"); }},
                                 {"Other", [] { Object::Create("LoadOnInit")->AddComponent<LoadOnInit>(); }},
                                 {"AfterOther", [] {}}});
  }
  static void AddStore() {
    Object::Create("DataBase")->AddComponent<DataBase>()->Data = GLD::CountryDictionary::LoadCatalogue("countries");
  }
  static void AddLoadOnInit() { Object::Create("LoadOnInit")->AddComponent<LoadOnInit>(); }
};

TEST_F(LoadOnInitTest, InTheStoresSceneItMovesOnWhenTheStoreAnnouncesItself) {
  // Either creation order: LoadOnInit runs first and waits, or the store runs first.
  for (bool loadOnInitFirst : {true, false}) {
    SCOPED_TRACE(loadOnInitFirst ? "LoadOnInit first" : "store first");
    engine::World::Reset();
    Roots();
    BuildOrder([loadOnInitFirst] {
      if (loadOnInitFirst) AddLoadOnInit();
      AddStore();
      if (!loadOnInitFirst) AddLoadOnInit();
    });
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    Frames(1);  // first run of both; the load happens at the end of this frame
    EXPECT_TRUE(DataBase::IsInited());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Map");
    EXPECT_NE(Object::Find("MapMarker"), nullptr);
    EXPECT_EQ(Object::Find("LoadOnInit"), nullptr);
    ASSERT_NE(DataBase::Instance(), nullptr);  // the store came along
    EXPECT_EQ(DataBase::Instance()->CountriesAmount(), 4);
    EXPECT_EQ(DataBase::OnInit().Count(), 0u);
  }
}

TEST_F(LoadOnInitTest, EnteredAfterTheStoreHasLoadedItMovesOnAtOnceAndOnlyOnce) {
  BuildOrder([] { AddStore(); });
  SceneManager::LoadScene(1);
  Frames(1);
  SceneManager::LoadScene("Other");  // index 3, holding LoadOnInit
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 3);
  auto* step = Object::Find("LoadOnInit")->GetComponent<LoadOnInit>();
  Object::KeepAcrossLoads(&step->gameObject());  // to watch it after the load
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "AfterOther");
  EXPECT_FALSE(step->enabled());
  Frames(3);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "AfterOther");
}

TEST_F(LoadOnInitTest, DisabledBeforeTheStoreLoadsItStopsWaiting) {
  BuildOrder([] { AddLoadOnInit(); });
  SceneManager::LoadScene(1);
  Frames(1);  // waiting: no store yet
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(DataBase::OnInit().Count(), 1u);
  Object::Find("LoadOnInit")->GetComponent<LoadOnInit>()->SetEnabled(false);
  EXPECT_EQ(DataBase::OnInit().Count(), 0u);
  AddStore();
  Frames(2);
  EXPECT_TRUE(DataBase::IsInited());
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

}  // namespace
