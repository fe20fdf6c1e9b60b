// The photo naming rules the store's clear-all relies on: country ids, the count key,
// file paths, and deleting a country's photo files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StoreTestSupport.h"
#include "engine/storage/DataFolder.h"
#include "engine/device/Device.h"
#include "engine/base/Statics.h"
#include "engine/storage/StreamingAssets.h"
#include "map/ImageDownloader.h"
#include "map/PhotoController.h"

namespace {

using GLD::UI::PhotoController;
using ImagePicking::ImageDownloader;
using ImagePicking::PhotoSize;
namespace fs = std::filesystem;

TEST(PhotoController, CountryIdsWrapIn32BitsAndTruncateTowardZero) {
  struct Case {
    const char* key;
    int id;
  };
  const Case cases[] = {
      {"", 0},
      {"A", 65},
      {"AB", 65066},  // the second code written with three digits
      {"AF", 65070},
      {"ZW", 90087},
      {"USA", -816280},                   // 85083065000 wraps; the minus sign stays
      {"\xC3\x89", 201},                  // É: one UTF-16 unit, not its two bytes
      {"\xF0\x9F\x8C\x8D", -421473},      // outside the BMP: two surrogate units
      {"A\xFF" "B", 1684047},             // a malformed byte counts as U+FFFD
  };
  for (const Case& c : cases) EXPECT_EQ(PhotoController::GetCountryId(c.key), c.id) << '"' << c.key << '"';
}

TEST(PhotoController, CountKeyNamesTheIdWithItsSign) {
  EXPECT_EQ(PhotoController::GetCountryPrefsKey(65070), "COUNTRY_65070_PHOTO_NUM");
  EXPECT_EQ(PhotoController::GetCountryPrefsKey(-816280), "COUNTRY_-816280_PHOTO_NUM");
}

class PhotoFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Statics::ResetAll();
    ASSERT_TRUE(engine::DataFolder::SetRoot(dir / "data"));
    engine::StreamingAssets::SetRoot(dir / "streaming");
  }
  void TearDown() override { engine::Statics::ResetAll(); }

  void PutPhoto(int country, int index, const char* folder = "data") {
    for (const char* size : {"BIG", "SMALL", "ICON"})
      dir.Put(std::string(folder) + "/COUNTRY_" + std::to_string(country) + "_PHOTO_" + std::to_string(index) +
                  "_TYPE_" + size + ".jpg",
              "jpeg");
  }
  bool HasPhoto(int country, int index, PhotoSize size) const {
    return fs::exists(ImageDownloader::PhotoPath(size, country, index));
  }

  storetest::Scratch dir;
};

TEST_F(PhotoFilesTest, PathsLiveInTheDataFolderOrTheStreamingFolderInTheEditor) {
  EXPECT_EQ(ImageDownloader::PhotoPath(PhotoSize::SMALL, -816280, 3),
            engine::DataFolder::Path() + "/COUNTRY_-816280_PHOTO_3_TYPE_SMALL.jpg");
  engine::Application::SetIsEditor(true);
  EXPECT_EQ(ImageDownloader::PhotoPath(PhotoSize::ICON, 65, 0),
            engine::StreamingAssets::Path() + "/COUNTRY_65_PHOTO_0_TYPE_ICON.jpg");
}

TEST_F(PhotoFilesTest, ClearPhotosDeletesTheCountedIndicesOnly) {
  PutPhoto(65070, 0);
  PutPhoto(65070, 2);  // index 1 is missing: no error, the next index follows
  PutPhoto(65070, 3);  // beyond the count
  PutPhoto(65, 0);     // another country
  dir.Put("data/prefs.sqlite", "kept");

  storetest::LogLines log;
  ImageDownloader::ClearPhotos(65070, 3);

  for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON}) {
    EXPECT_FALSE(HasPhoto(65070, 0, size));
    EXPECT_FALSE(HasPhoto(65070, 2, size));
    EXPECT_TRUE(HasPhoto(65070, 3, size));
    EXPECT_TRUE(HasPhoto(65, 0, size));
  }
  EXPECT_TRUE(fs::exists(dir / "data/prefs.sqlite"));
  EXPECT_TRUE(log.warnings.empty());
}

TEST_F(PhotoFilesTest, AFileThatCannotGoIsAWarningAndTheNextIndexFollows) {
  fs::create_directories(dir / "data/COUNTRY_65_PHOTO_0_TYPE_BIG.jpg/inside");  // a folder in its place
  PutPhoto(65, 1);
  storetest::LogLines log;
  ImageDownloader::ClearPhotos(65, 2);
  EXPECT_EQ(log.warnings.size(), 1u);
  EXPECT_FALSE(HasPhoto(65, 1, PhotoSize::BIG));
}

TEST_F(PhotoFilesTest, WithoutADataFolderNothingIsTouched) {
  engine::Statics::ResetAll();  // forgets the data folder
  storetest::LogLines log;
  ImageDownloader::ClearPhotos(65, 1);
  EXPECT_EQ(log.warnings.size(), 1u);
}

}  // namespace
