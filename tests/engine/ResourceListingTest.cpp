// Resources keep a folder's listing while the folder is unchanged: a file added later is
// still found, and a folder changed a moment ago is read again each time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "StorageTestSupport.h"
#include "engine/storage/Resources.h"
#include "engine/base/Statics.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

class ResourceListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Statics::ResetAll();
    dir.Put("Resources/flags/AA.png", "a");
    dir.Put("Resources/flags/BB.png", "b");
    Resources::SetRoot(dir / "Resources");
  }
  void TearDown() override { engine::Statics::ResetAll(); }
  // Makes the folder look untouched for a minute, so its listing is kept.
  void Age(const std::string& folder) {
    const fs::path p = dir / ("Resources/" + folder);
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  }
  storage_test::ScratchDir dir;
};

TEST_F(ResourceListingTest, AFileAddedToAFolderWhoseListingIsKeptIsFound) {
  Age("flags");
  ASSERT_NE(Resources::LoadText("flags/AA"), nullptr);  // the listing is kept now
  ASSERT_EQ(Resources::LoadText("flags/CC"), nullptr);
  dir.Put("Resources/flags/CC.png", "c");  // the folder's time changes with it
  EXPECT_NE(Resources::LoadText("flags/CC"), nullptr);
  // A file removed from an aged folder is gone too (its asset already loaded stays).
  Age("flags");
  ASSERT_EQ(Resources::LoadAllText("flags").size(), 3u);
  fs::remove(dir / "Resources/flags/BB.png");
  EXPECT_EQ(Resources::LoadAllText("flags").size(), 2u);
}

TEST_F(ResourceListingTest, AFolderChangedAMomentAgoIsReadAgainEveryTime) {
  ASSERT_EQ(Resources::LoadText("flags/DD"), nullptr);
  // Same second, possibly the same time stamp: still seen.
  dir.Put("Resources/flags/DD.png", "d");
  EXPECT_NE(Resources::LoadText("flags/DD"), nullptr);
}

}  // namespace
