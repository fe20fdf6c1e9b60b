// The three sizes of a picked photo: the limit rule, the centre crops in texture
// coordinates, and whole picks through the scripted gallery into BIG, SMALL and ICON files:
// phone photos in every EXIF orientation, ink (CMYK, YCCK), grey, progressive and 16-bit
// pictures, and the ones refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <png.h>
#include <turbojpeg.h>

#include <optional>

#include "StoreTestSupport.h"
#include "engine/storage/DataFolder.h"
#include "engine/media/Gallery.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/JpegMarkers.h"
#include "engine/scene/Object.h"
#include "engine/render/Texture.h"
#include "map/ImageDownloader.h"
#include "support/JpegFixtures.h"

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

  void PutBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    dir.Put("gallery/" + name, std::string(bytes.begin(), bytes.end()));
  }

  std::vector<std::uint8_t> Stored(PhotoSize size, int country = 65070, int photo = 0) {
    const std::string path = ImageDownloader::PhotoPath(size, country, photo);
    if (!fs::exists(path)) return {};
    const std::string bytes = dir.Get(fs::relative(path, dir.path()).string());
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }

  // The stored size of a written file ("" when missing or not an image).
  std::string SizeOf(PhotoSize size, int country = 65070, int photo = 0) {
    const std::string path = ImageDownloader::PhotoPath(size, country, photo);
    if (!fs::exists(path)) return "";
    const auto info = ImageCodec::ReadInfo(Stored(size, country, photo));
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

// ---- Pictures as cameras, phones and print programs write them --------------------------

// A picture held top row first, as the tag's meaning is told.
struct Picture {
  int w = 0, h = 0;
  std::vector<Color32> px;  // top row first
  Color32 At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  std::vector<Color32> BottomUp() const {
    std::vector<Color32> out;
    for (int y = h - 1; y >= 0; --y) out.insert(out.end(), px.begin() + y * w, px.begin() + (y + 1) * w);
    return out;
  }
};

// Upright: red top-left, green top-right, blue bottom-left, yellow bottom-right.
const Color32 kQuadrants[] = {{220, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 220, 255}, {230, 220, 40, 255}};
Picture Quadrants(int w, int h) {
  Picture p{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.px.push_back(kQuadrants[(y >= h / 2) * 2 + (x >= w / 2)]);
  return p;
}
Picture Transposed(const Picture& p) {
  Picture t{p.h, p.w, {}};
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) t.px.push_back(p.At(y, x));
  return t;
}
Picture Mirrored(const Picture& p, bool leftRight) {
  Picture m{p.w, p.h, {}};
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) m.px.push_back(leftRight ? p.At(p.w - 1 - x, y) : p.At(x, p.h - 1 - y));
  return m;
}

bool Near(Color32 a, Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
std::string Text(Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

TEST_F(PhotoPick, PhonePhotosAreStoredUprightInEveryOrientation) {
  // How a camera stores the upright picture for each tag: first transposed, then mirrored.
  struct Case {
    int orientation;
    bool transpose, leftRight, topBottom, bigEndian;
  } cases[] = {
      {1, false, false, false, false}, {2, false, true, false, false}, {3, false, true, true, true},
      {4, false, false, true, false},  {5, true, false, false, true},   {6, true, false, true, false},
      {7, true, true, true, false},    {8, true, true, false, true},
  };
  const Picture upright = Quadrants(96, 64);
  int photo = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    Picture stored = c.transpose ? Transposed(upright) : upright;
    if (c.leftRight) stored = Mirrored(stored, true);
    if (c.topBottom) stored = Mirrored(stored, false);
    const auto jpeg = ImageCodec::EncodeJpeg(stored.BottomUp(), stored.w, stored.h, 95);
    const std::string name = "phone" + std::to_string(c.orientation) + ".jpg";
    PutBytes(name, engine::WithExifOrientation(jpeg, c.orientation, c.bigEndian));
    log.Clear();
    Pick(name, 65070, photo);
    ASSERT_EQ(completed, photo + 1);
    EXPECT_TRUE(log.Contains("original texture size: 96 x 64"));
    EXPECT_EQ(SizeOf(PhotoSize::BIG, 65070, photo), "96x64");
    // The ICON is the centre square of the upright picture: its corners are the quadrants'.
    const auto icon = ImageCodec::Decode(Stored(PhotoSize::ICON, 65070, photo));
    ASSERT_TRUE(icon.ok()) << icon.error;
    ASSERT_EQ(icon.width, 64);
    const int corners[][2] = {{4, 59}, {59, 59}, {4, 4}, {59, 4}};  // (x, y up): TL, TR, BL, BR
    for (int q = 0; q < 4; ++q) {
      const Color32 got = icon.pixels[static_cast<size_t>(corners[q][1]) * 64 + corners[q][0]];
      EXPECT_TRUE(Near(got, kQuadrants[q], 40)) << "corner " << q << ": " << Text(got);
    }
    EXPECT_EQ(engine::ReadJpegMarkers(Stored(PhotoSize::BIG, 65070, photo)).orientation, 1) << "no tag is written";
    ++photo;
  }
  // A sideways 12 MP-like picture is decoded at the scale its upright BIG needs: 4096 x
  // 2048 stored, 2048 x 4096 upright, BIG 512 x 1024, so 1/4 (0.5 MP) under a 1 MP limit.
  Picture wide{4096, 2048, std::vector<Color32>(4096u * 2048u, Color32(90, 120, 150, 255))};
  PutBytes("sideways.jpg", engine::WithExifOrientation(ImageCodec::EncodeJpeg(wide.px, 4096, 2048, 75), 6));
  ImageCodec::SetMaxDecodedPixels(1'000'000);
  Pick("sideways.jpg", 65070, photo);
  EXPECT_EQ(completed, photo + 1) << (log.errors.empty() ? "" : log.errors.back());
  EXPECT_EQ(SizeOf(PhotoSize::BIG, 65070, photo), "512x1024");
  EXPECT_EQ(failed, 0);
}

// Flat pictures of one colour in the ways other programs write them.
std::vector<std::uint8_t> TurboJpeg(Color32 colour, int w, int h, int subsampling, int flags) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = colour.r;
    rgba[i + 1] = colour.g;
    rgba[i + 2] = colour.b;
    rgba[i + 3] = 255;
  }
  tjhandle tj = tjInitCompress();
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(tj, rgba.data(), w, 0, h, TJPF_RGBA, &buf, &size, subsampling, 90, flags), 0);
  std::vector<std::uint8_t> out(buf, buf + size);
  tjFree(buf);
  tjDestroy(tj);
  return out;
}

// 16 bits a channel (linear light, as libpng's simplified writer stores them), half of it
// half transparent.
std::vector<std::uint8_t> Png16WithAlpha(int w, int h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
  std::vector<std::uint16_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    const std::uint16_t alpha = (i / 4) % static_cast<size_t>(w) < static_cast<size_t>(w) / 2 ? 65535 : 32768;
    px[i] = static_cast<std::uint16_t>(alpha / 2);  // premultiplied, as the format is
    px[i + 1] = static_cast<std::uint16_t>(alpha / 4);
    px[i + 2] = static_cast<std::uint16_t>(alpha / 8);
    px[i + 3] = alpha;
  }
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, px.data(), 0, nullptr));
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr));
  out.resize(size);
  return out;
}

// A JPEG whose header runs far past the gallery's first read: three 60 KB APP2 segments
// (the way a large colour profile is carried) before its frame.
std::vector<std::uint8_t> JpegWithLongHeader(const std::vector<std::uint8_t>& jpeg) {
  std::vector<std::uint8_t> out = {0xFF, 0xD8};
  for (int i = 0; i < 3; ++i) {
    const size_t length = 60000;
    out.insert(out.end(), {0xFF, 0xE2, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 255)});
    out.insert(out.end(), length - 2, static_cast<std::uint8_t>('p'));
  }
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

TEST_F(PhotoPick, EveryValidPictureKindIsStored) {
  // Ink C 40, M 160, Y 220, K 30 leaves of white (255 - ink)(255 - K) / 255 each:
  const std::uint8_t ink[] = {40, 160, 220, 30};
  const Color32 inkRgb(190, 84, 31, 255);
  std::vector<std::uint8_t> inkPixels;
  for (int i = 0; i < 120 * 80; ++i) inkPixels.insert(inkPixels.end(), std::begin(ink), std::end(ink));
  const Color32 teal(40, 150, 160, 255), grey(128, 128, 128, 255);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::optional<Color32> colour;  // of the stored ICON's middle
  } cases[] = {
      {"cmyk.jpg", testsupport::MakeInkJpeg(inkPixels, 120, 80, testsupport::InkJpeg::PlainCmyk), inkRgb},
      {"adobe-cmyk.jpg", testsupport::MakeInkJpeg(inkPixels, 120, 80, testsupport::InkJpeg::AdobeCmyk), inkRgb},
      {"adobe-ycck.jpg", testsupport::MakeInkJpeg(inkPixels, 120, 80, testsupport::InkJpeg::AdobeYcck), inkRgb},
      {"grey.jpg", TurboJpeg(grey, 120, 80, TJSAMP_GRAY, 0), grey},
      {"progressive.jpg", TurboJpeg(teal, 120, 80, TJSAMP_420, TJFLAG_PROGRESSIVE), teal},
      {"long-header.jpg", JpegWithLongHeader(TurboJpeg(teal, 120, 80, TJSAMP_444, 0)), teal},
      {"deep.png", Png16WithAlpha(120, 80), std::nullopt},
  };
  int photo = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutBytes(c.name, c.bytes);
    Pick(c.name, 65070, photo);
    ASSERT_EQ(completed, photo + 1) << (log.errors.empty() ? "" : log.errors.back());
    EXPECT_EQ(SizeOf(PhotoSize::BIG, 65070, photo), "120x80");
    EXPECT_EQ(SizeOf(PhotoSize::SMALL, 65070, photo), "80x80");
    EXPECT_EQ(SizeOf(PhotoSize::ICON, 65070, photo), "64x64");
    if (c.colour) {
      const auto icon = ImageCodec::Decode(Stored(PhotoSize::ICON, 65070, photo));
      ASSERT_TRUE(icon.ok()) << icon.error;
      const Color32 got = icon.pixels[32 * 64 + 32];
      EXPECT_TRUE(Near(got, *c.colour, 8)) << Text(got) << ", expected " << Text(*c.colour);
    }
    ++photo;
  }
  EXPECT_EQ(failed, 0);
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
