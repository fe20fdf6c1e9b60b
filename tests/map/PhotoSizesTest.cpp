// The three sizes of a picked photo: the limit rule, the centre crops in texture
// coordinates, and whole picks through the scripted gallery into BIG, SMALL and ICON files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/storage/DataFolder.h"
#include "engine/media/Gallery.h"
#include "engine/render/ImageCodec.h"
#include "engine/scene/Object.h"
#include "engine/render/Texture.h"
#include "map/ImageDownloader.h"

namespace {

using engine::Color32;
using engine::ImageCodec;
using engine::Texture2D;
using ImagePicking::ImageDownloader;
using ImagePicking::PhotoSize;
namespace fs = std::filesystem;

TEST(PhotoSizeRule, HeightFirstIntegerSidesAtLeastOne) {
  struct Case {
    int w, h, max, outW, outH;
  };
  const Case cases[] = {
      {3000, 2000, 1024, 1536, 1024}, {1000, 3000, 1024, 341, 1024}, {341, 1024, 512, 170, 512},
      {3000, 1000, 1024, 1024, 341},  {800, 600, 1024, 800, 600},    {40, 40, 64, 40, 40},
      {4000, 3000, 1024, 1365, 1024},  // the height is tested first: the width stays above the limit
      {564, 564, 512, 512, 512},       // the float form gave 511
      {94, 94, 64, 64, 64},            // and 63 here
      {1, 2000, 1024, 1, 1024},        // and width 0 here
      {2000, 1, 1024, 1024, 1},
      {1024, 1024, 1024, 1024, 1024},
  };
  for (const Case& c : cases) {
    const auto [w, h] = ImageDownloader::ClampSize(c.w, c.h, c.max);
    EXPECT_EQ(w, c.outW) << c.w << " x " << c.h << " at " << c.max;
    EXPECT_EQ(h, c.outH) << c.w << " x " << c.h << " at " << c.max;
  }
}

// Each pixel names its own column and row: r, g = x, b, a = y (low, high byte).
Texture2D Striped(int w, int h) {
  Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel32(x, y, Color32(static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(x >> 8),
                                 static_cast<std::uint8_t>(y & 255), static_cast<std::uint8_t>(y >> 8)));
  return t;
}
int XOf(Color32 c) { return c.r | (c.g << 8); }
int YOf(Color32 c) { return c.b | (c.a << 8); }

TEST(PhotoCrops, CentreSquaresStartWhereTheRuleSaysInTextureCoordinates) {
  Texture2D wide = Striped(1536, 1024);
  ImageDownloader::CutHorizontal(wide);
  ASSERT_EQ(wide.width(), 1024);
  ASSERT_EQ(wide.height(), 1024);
  EXPECT_EQ(XOf(wide.GetPixel32(0, 0)), 256);
  EXPECT_EQ(XOf(wide.GetPixel32(1023, 1023)), 1279);
  EXPECT_EQ(YOf(wide.GetPixel32(5, 700)), 700);

  Texture2D tall = Striped(170, 512);
  ImageDownloader::CutVertical(tall);
  ASSERT_EQ(tall.width(), 170);
  ASSERT_EQ(tall.height(), 170);
  EXPECT_EQ(YOf(tall.GetPixel32(0, 0)), 171);
  EXPECT_EQ(YOf(tall.GetPixel32(169, 169)), 340);
  EXPECT_EQ(XOf(tall.GetPixel32(33, 10)), 33);

  // An odd margin shows the row order: y = h / 2 - w / 2 counts from the bottom row.
  Texture2D odd = Striped(3, 6);
  ImageDownloader::CutVertical(odd);
  EXPECT_EQ(YOf(odd.GetPixel32(0, 0)), 2);
  EXPECT_EQ(YOf(odd.GetPixel32(0, 2)), 4);

  // The other direction is left alone.
  Texture2D square = Striped(8, 8);
  ImageDownloader::CutHorizontal(square);
  ImageDownloader::CutVertical(square);
  EXPECT_EQ(square.width(), 8);
  Texture2D tallKept = Striped(4, 9);
  ImageDownloader::CutHorizontal(tallKept);
  EXPECT_EQ(tallKept.height(), 9);
}

// A pick of a generated image through the scripted gallery, as the add button does it.
class PhotoPick : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(engine::DataFolder::SetRoot(dir / "data"));
    engine::Gallery::SetFolder(dir / "gallery");
    log.Attach();
    downloader = engine::Object::Create("Strip")->AddComponent<ImageDownloader>();
    ImageDownloader::GalleryUploadComplete().Add(this, this, [this] { ++completed; });
    ImageDownloader::GalleryUploadError().Add(this, this, [this] { ++failed; });
  }

  // Writes a w x h picture (a gradient) into the gallery.
  std::string PutImage(const std::string& name, int w, int h, bool jpeg) {
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(y) * w + x] = Color32(static_cast<std::uint8_t>(x * 255 / w),
                                                     static_cast<std::uint8_t>(y * 255 / h), 90, 255);
    auto bytes = jpeg ? ImageCodec::EncodeJpeg(px, w, h, 90) : ImageCodec::EncodePng(px, w, h);
    dir.Put("gallery/" + name, std::string(bytes.begin(), bytes.end()));
    return name;
  }

  void Pick(const std::string& answer, int country = 65070, int photo = 0) {
    downloader->StartGalleryUpload(country, photo);
    engine::Gallery::QueuePickAnswer(answer);
    Frames(2);
  }

  // The stored size of a written file ("" when missing or not an image).
  std::string SizeOf(PhotoSize size, int country = 65070, int photo = 0) {
    const std::string path = ImageDownloader::PhotoPath(size, country, photo);
    if (!fs::exists(path)) return "";
    const std::string bytes = dir.Get(fs::relative(path, dir.path()).string());
    const auto info = ImageCodec::ReadInfo(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!info.ok() || info.format != engine::ImageFormat::Jpeg) return "not a JPEG";
    return std::to_string(info.width) + "x" + std::to_string(info.height);
  }

  storetest::Scratch dir;
  storetest::LogLines log;
  ImageDownloader* downloader = nullptr;
  int completed = 0, failed = 0;
};

TEST_F(PhotoPick, PickedImagesBecomeThreeJpegsOfTheRuledSizes) {
  struct Case {
    int w, h;
    bool jpeg;
    const char *big, *small, *icon;
  };
  const Case cases[] = {
      {3000, 2000, true, "1536x1024", "512x512", "64x64"},
      {1000, 3000, true, "341x1024", "170x512", "64x64"},
      {3000, 1000, false, "1024x341", "341x341", "64x64"},
      {800, 600, false, "800x600", "512x512", "64x64"},
      {40, 40, false, "40x40", "40x40", "40x40"},
      {4000, 3000, true, "1365x1024", "512x512", "64x64"},
      {564, 564, true, "564x564", "512x512", "64x64"},
      {800, 94, false, "800x94", "94x94", "64x64"},
      {1, 2000, false, "1x1024", "1x512", "1x1"},
  };
  int photo = 0;
  for (const Case& c : cases) {
    const std::string tag = std::to_string(c.w) + "x" + std::to_string(c.h);
    log.Clear();
    Pick(PutImage(tag + (c.jpeg ? ".jpg" : ".png"), c.w, c.h, c.jpeg), 65070, photo);
    EXPECT_EQ(completed, photo + 1) << tag;
    EXPECT_EQ(SizeOf(PhotoSize::BIG, 65070, photo), c.big) << tag;
    EXPECT_EQ(SizeOf(PhotoSize::SMALL, 65070, photo), c.small) << tag;
    EXPECT_EQ(SizeOf(PhotoSize::ICON, 65070, photo), c.icon) << tag;
    // The picked image's own size, whatever scale it was decoded at.
    EXPECT_TRUE(log.Contains("original texture size: " + std::to_string(c.w) + " x " + std::to_string(c.h))) << tag;
    ++photo;
  }
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(log.errors.empty());
}

TEST_F(PhotoPick, TheSmallFileIsTheCentreOfTheBigPicture) {
  // Columns outside the centre square (x < 500 or x >= 2500 of 3000) are red; inside, green.
  std::vector<Color32> px(3000 * 2000);
  for (int y = 0; y < 2000; ++y)
    for (int x = 0; x < 3000; ++x)
      px[static_cast<size_t>(y) * 3000 + x] = (x < 500 || x >= 2500) ? Color32(255, 0, 0, 255) : Color32(0, 200, 0, 255);
  auto png = ImageCodec::EncodePng(px, 3000, 2000);
  dir.Put("gallery/stripes.png", std::string(png.begin(), png.end()));
  Pick("stripes.png");
  ASSERT_EQ(completed, 1);
  const std::string bytes = dir.Get("data/COUNTRY_65070_PHOTO_0_TYPE_SMALL.jpg");
  auto small = ImageCodec::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(small.ok());
  for (int x : {0, 1, 255, 510, 511}) {
    const Color32 c = small.pixels[static_cast<size_t>(256) * 512 + x];
    EXPECT_LT(c.r, 60) << "column " << x;
    EXPECT_GT(c.g, 150) << "column " << x;
  }
}

TEST_F(PhotoPick, ACancelDoesAndLogsNothing) {
  Pick("");
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(log.all.empty());
  EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(PhotoSize::BIG, 65070, 0)));
}

TEST_F(PhotoPick, BadPicksTakeTheErrorPathAndStoreNothing) {
  const std::string good = PutImage("good.png", 1600, 1200, false);
  std::string jpeg;
  {
    const std::string name = PutImage("whole.jpg", 1200, 900, true);
    jpeg = dir.Get("gallery/" + name);
  }
  dir.Put("gallery/truncated.jpg", jpeg.substr(0, jpeg.size() / 2));
  std::string corrupt = jpeg;
  for (size_t i = corrupt.size() / 3; i < corrupt.size() / 3 + 400; ++i) corrupt[i] = static_cast<char>(0xFF);
  dir.Put("gallery/corrupt.jpg", corrupt);
  dir.Put("gallery/notes.txt", "not a picture at all");
  dir.Put("gallery/empty.png", "");
  struct Case {
    const char* name;
    std::uint64_t limit;
  };
  const Case cases[] = {
      {"truncated.jpg", ImageCodec::kDefaultMaxDecodedPixels},
      {"corrupt.jpg", ImageCodec::kDefaultMaxDecodedPixels},
      {"notes.txt", ImageCodec::kDefaultMaxDecodedPixels},
      {"empty.png", ImageCodec::kDefaultMaxDecodedPixels},
      {"missing.png", ImageCodec::kDefaultMaxDecodedPixels},
      {"good.png", 1'000'000},  // 1.92 megapixels over a 1 megapixel limit
  };
  int expectedFailures = 0;
  for (const Case& c : cases) {
    ImageCodec::SetMaxDecodedPixels(c.limit);
    log.Clear();
    Pick(c.name);
    ++expectedFailures;
    EXPECT_EQ(failed, expectedFailures) << c.name;
    EXPECT_EQ(completed, 0) << c.name;
    EXPECT_TRUE(storetest::LogLines::Contains(log.errors, "ImageDownloader: ")) << c.name;
    for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON})
      EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(size, 65070, 0))) << c.name;
  }
  // A JPEG counts at its decoded scale: 4000 x 3000 (12 MP) decodes at 1/2, 3 MP.
  ImageCodec::SetMaxDecodedPixels(3'000'000);
  Pick(PutImage("camera.jpg", 4000, 3000, true));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(SizeOf(PhotoSize::BIG), "1365x1024");
}

TEST_F(PhotoPick, AWriteThatFailsTakesBackWhatThePickWrote) {
  // A folder where the ICON file's temporary must go: BIG and SMALL are written, then ICON fails.
  fs::create_directories(dir / "data/COUNTRY_65070_PHOTO_0_TYPE_ICON.jpg.part/x");
  Pick(PutImage("fine.png", 900, 700, false));
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(PhotoSize::BIG, 65070, 0)));
  EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(PhotoSize::SMALL, 65070, 0)));
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(PhotoPick, APickAnsweredAfterItsDownloaderIsGoneDoesNothing) {
  downloader->StartGalleryUpload(65070, 0);
  engine::Object::Destroy(&downloader->gameObject());
  engine::Gallery::QueuePickAnswer(PutImage("late.png", 100, 100, false));
  Frames(3);
  EXPECT_EQ(completed + failed, 0);
  EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(PhotoSize::BIG, 65070, 0)));
}

}  // namespace
