/*
 * Checks how UpdateList turns the configured scene names into a list of entries with a skip flag,
 * once for a call with false and once for a call with true. With false, a list that is handed in
 * comes back as it is, and without one a new list is made from the names. With true, the skip
 * flags of the handed-in list are set anew from the names, in place.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/AutoInterstitialScene.h"
#include "core/QBConfigHolders.h"

namespace {

using QBEvents::AutoInterstitialScene;
using List = AutoInterstitialScene::List;
using QBConfigsParser::QBProjectInfoInside;

using AutoInterstitialSceneTest = coretest::CoreTest;

TEST_F(AutoInterstitialSceneTest, FromTheFileAPresentListStaysTheSameObject) {
  auto none = AutoInterstitialScene::UpdateList(nullptr, false);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());  // nothing configured: an empty list, not none

  QBProjectInfoInside::autoInterstitialScenes = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"A", "B"});
  auto made = AutoInterstitialScene::UpdateList(nullptr, false);
  ASSERT_EQ(made->size(), 2u);
  EXPECT_EQ((*made)[0].name, "A");
  EXPECT_FALSE((*made)[1].skip);

  // One entry against two configured names: a merge or a rebuild would change the size or the
  // pointer.
  auto own = std::make_shared<List>(List{{"Mine", true}});
  EXPECT_EQ(AutoInterstitialScene::UpdateList(own, false), own);
  EXPECT_EQ(own->size(), 1u);
}

TEST_F(AutoInterstitialSceneTest, FromTheInspectorEntriesNotConfiguredAreSkipped) {
  EXPECT_TRUE(AutoInterstitialScene::UpdateList(nullptr, true)->empty());
  // Both flags start opposite to what is expected later. With A and B configured, A goes from true
  // to false and C, which is not configured, from false to true.
  auto list = std::make_shared<List>(List{{"A", true}, {"C", false}});
  EXPECT_FALSE(AutoInterstitialScene::UpdateList(list, true)->at(1).skip);  // nothing configured: unchanged
  QBProjectInfoInside::autoInterstitialScenes = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"A", "B"});
  auto same = AutoInterstitialScene::UpdateList(list, true);
  EXPECT_EQ(same, list);
  EXPECT_FALSE((*list)[0].skip);
  EXPECT_TRUE((*list)[1].skip);
}

}  // namespace
