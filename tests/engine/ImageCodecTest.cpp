#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/JpegMarkers.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/render/Texture.h"

namespace {

using engine::Color32;
using engine::ImageCodec;
using engine::ImageDecodeOptions;
using engine::ImageFormat;
using Bytes = std::vector<std::uint8_t>;

class ImageCodecTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Statics::ResetAll(); }
};

// A smooth picture, bottom row first: red grows to the right, green upward.
std::vector<Color32> Gradient(int w, int h, std::uint8_t alpha = 255) {
  std::vector<Color32> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[static_cast<std::size_t>(y) * w + x] =
          Color32(static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1)),
                  static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1)), 96, alpha);
  return px;
}

// Written by the libraries directly, top row first as files are, independent of the codec:
// the top `redRows` rows are red, the rest blue.
std::vector<std::uint8_t> TopRedRowsRgba(int w, int h, int redRows) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * w + x) * 4];
      const bool red = row < redRows;
      p[0] = red ? 255 : 0;
      p[1] = 0;
      p[2] = red ? 0 : 255;
      p[3] = 255;
    }
  return rgba;
}

Bytes LibPngTopDown(const std::vector<std::uint8_t>& rgba, int w, int h) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr));
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
  out.resize(size);
  return out;
}

Bytes TurboJpegTopDown(const std::vector<std::uint8_t>& rgba, int w, int h, int quality = 90) {
  tjhandle tj = tjInitCompress();
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(tj, rgba.data(), w, 0, h, TJPF_RGBA, &buf, &size, TJSAMP_420, quality, 0), 0);
  Bytes out(buf, buf + size);
  tjFree(buf);
  tjDestroy(tj);
  return out;
}

// Decoded by TurboJPEG directly, top row first.
std::vector<std::uint8_t> TurboJpegDecodeTopDown(const Bytes& jpeg, int& w, int& h) {
  tjhandle tj = tjInitDecompress();
  int sub = 0, cs = 0;
  EXPECT_EQ(tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &sub, &cs), 0);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  EXPECT_EQ(tjDecompress2(tj, jpeg.data(), jpeg.size(), rgba.data(), w, 0, h, TJPF_RGBA, 0), 0);
  tjDestroy(tj);
  return rgba;
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

void PutBE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = v >> 24;
  p[1] = v >> 16;
  p[2] = v >> 8;
  p[3] = v;
}

// A real small PNG whose IHDR (CRC fixed up) claims another size.
Bytes PngClaiming(std::uint32_t w, std::uint32_t h) {
  const auto px = Gradient(8, 8);
  Bytes png = ImageCodec::EncodePng(px, 8, 8);
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, ...; CRC after 13 data bytes.
  PutBE32(&png[16], w);
  PutBE32(&png[20], h);
  PutBE32(&png[29], Crc32(&png[12], 17));
  return png;
}

// A real small JPEG whose frame header claims another size.
Bytes JpegClaiming(std::uint16_t w, std::uint16_t h) {
  Bytes jpg = ImageCodec::EncodeJpeg(Gradient(16, 16), 16, 16, 75);
  for (std::size_t i = 2; i + 8 < jpg.size(); ++i) {
    if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {  // SOF0: length(2) precision(1) height(2) width(2)
      jpg[i + 5] = h >> 8;
      jpg[i + 6] = h & 0xFF;
      jpg[i + 7] = w >> 8;
      jpg[i + 8] = w & 0xFF;
      return jpg;
    }
  }
  ADD_FAILURE() << "no SOF0 marker";
  return jpg;
}

TEST_F(ImageCodecTest, SniffsByMagicBytes) {
  struct Case {
    std::string bytes;
    ImageFormat format;
  } cases[] = {
      {std::string("\x89PNG\r\n\x1a\n", 8) + "rest", ImageFormat::Png},
      {"\xff\xd8\xff\xe0", ImageFormat::Jpeg},
      {"GIF89a....", ImageFormat::Gif},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), ImageFormat::WebP},
      {std::string("BM") + std::string(30, '\0'), ImageFormat::Bmp},
      {"\x89PNG", ImageFormat::Unknown},  // cut inside the signature
      {"hello, world", ImageFormat::Unknown},
      {"", ImageFormat::Unknown},
  };
  for (const auto& c : cases) {
    const Bytes b(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(ImageCodec::Sniff(b), c.format) << c.bytes;
  }
}

TEST_F(ImageCodecTest, PngRoundTripIsExact) {
  // Odd sizes, every alpha value, colours that differ per pixel; the taller pictures are
  // written in several bands (each deflated on its own, the Paeth filter reaching across
  // their seams), which the decoder must read as one picture.
  for (const auto& [w, h] : {std::pair{37, 23}, std::pair{1, 1}, std::pair{301, 700}, std::pair{5, 1100}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    for (int i = 0; i < w * h; ++i)
      px[i] = Color32(static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13),
                      static_cast<std::uint8_t>(i >> 2), static_cast<std::uint8_t>(i));
    const Bytes png = ImageCodec::EncodePng(px, w, h);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(ImageCodec::Sniff(png), ImageFormat::Png);
    const auto img = ImageCodec::Decode(png);
    ASSERT_TRUE(img.ok()) << img.error;
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    EXPECT_TRUE(img.pixels == px);

    // RGB drops alpha: same colours, opaque.
    const auto rgb = ImageCodec::Decode(ImageCodec::EncodePng(px, w, h, engine::PngChannels::Rgb));
    ASSERT_TRUE(rgb.ok()) << rgb.error;
    for (int i = 0; i < w * h; ++i) {
      ASSERT_EQ(rgb.pixels[i], Color32(px[i].r, px[i].g, px[i].b, 255)) << i;
    }
  }
}

TEST_F(ImageCodecTest, JpegRoundTripAtQuality75StaysClose) {
  const int w = 160, h = 120;
  const auto px = Gradient(w, h, 40);  // alpha is not stored in JPEG
  const Bytes jpg = ImageCodec::EncodeJpeg(px, w, h, 75);
  ASSERT_FALSE(jpg.empty());
  EXPECT_EQ(ImageCodec::Sniff(jpg), ImageFormat::Jpeg);
  const auto img = ImageCodec::Decode(jpg);
  ASSERT_TRUE(img.ok()) << img.error;
  ASSERT_EQ(img.width, w);
  ASSERT_EQ(img.height, h);
  double sum = 0;
  int worst = 0;
  for (std::size_t i = 0; i < px.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(int((&img.pixels[i].r)[c]) - int((&px[i].r)[c]));
      sum += d;
      worst = std::max(worst, d);
    }
    ASSERT_EQ(img.pixels[i].a, 255);
  }
  EXPECT_LT(sum / (px.size() * 3), 2.0);
  EXPECT_LE(worst, 16);
  // Quality is passed through: a lower quality makes a smaller file.
  EXPECT_LT(ImageCodec::EncodeJpeg(px, w, h, 20).size(), ImageCodec::EncodeJpeg(px, w, h, 95).size());
}

// The file's top rows are the texture's high rows, both ways and in both formats.
TEST_F(ImageCodecTest, FileTopRowsAreHighRows) {
  const int w = 16, h = 32, redRows = 8;
  const auto fileRgba = TopRedRowsRgba(w, h, redRows);
  for (const Bytes& file : {LibPngTopDown(fileRgba, w, h), TurboJpegTopDown(fileRgba, w, h)}) {
    const auto img = ImageCodec::Decode(file);
    ASSERT_TRUE(img.ok()) << img.error;
    for (int y : {0, 4, h - redRows - 2}) EXPECT_GT(img.pixels[y * w + 3].b, 200) << "row " << y << " should be blue";
    for (int y : {h - redRows + 1, h - 1}) EXPECT_GT(img.pixels[y * w + 3].r, 200) << "row " << y << " should be red";
  }

  // Encoding: the texture's high rows become the file's top rows.
  std::vector<Color32> px(w * h, Color32(0, 0, 255, 255));
  for (int y = h - redRows; y < h; ++y)
    for (int x = 0; x < w; ++x) px[y * w + x] = Color32(255, 0, 0, 255);
  int dw = 0, dh = 0;
  const auto top = TurboJpegDecodeTopDown(ImageCodec::EncodeJpeg(px, w, h, 90), dw, dh);
  ASSERT_EQ(dw, w);
  EXPECT_GT(top[(1 * w + 3) * 4 + 0], 200);        // file row 1 is red
  EXPECT_GT(top[((h - 1) * w + 3) * 4 + 2], 200);  // file bottom row is blue
  const auto png = ImageCodec::Decode(ImageCodec::EncodePng(px, w, h));
  EXPECT_EQ(png.pixels, px);  // and PNG is exact, so the flip happens exactly once each way
}

TEST_F(ImageCodecTest, ChoosesSmallestJpegScaleThatCovers) {
  struct Case {
    int w, h, minW, minH;
    int denom, outW, outH;
  } cases[] = {
      {4000, 3000, 1024, 1024, 2, 2000, 1500},
      {4000, 3000, 1365, 1024, 2, 2000, 1500},
      {3000, 4000, 1024, 1365, 2, 1500, 2000},
      {4000, 3000, 2001, 0, 1, 4000, 3000},  // 1/2 is one pixel short
      {4000, 3000, 500, 375, 8, 500, 375},   // exactly 1/8
      {4000, 3000, 501, 375, 4, 1000, 750},
      {4001, 3001, 500, 375, 8, 501, 376},  // scaled sides round up
      {4000, 3000, 0, 0, 1, 4000, 3000},    // no minimum: full size
      {800, 600, 1024, 1024, 1, 800, 600},  // already smaller: never upscaled
      {64, 64, 8, 8, 8, 8, 8},
  };
  for (const auto& c : cases) {
    int num = 0, denom = 0;
    ImageCodec::ChooseJpegScale(c.w, c.h, {c.minW, c.minH}, num, denom);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(denom, c.denom) << c.w << "x" << c.h << " min " << c.minW << "x" << c.minH;
    // ReadInfo works the decoded size out the same way, from a real header of that size.
    const auto info = ImageCodec::ReadInfo(JpegClaiming(c.w, c.h), {c.minW, c.minH});
    ASSERT_TRUE(info.ok()) << info.error;
    EXPECT_EQ(info.decodedWidth, c.outW);
    EXPECT_EQ(info.decodedHeight, c.outH);
  }
}

TEST_F(ImageCodecTest, ScaledDecodeProducesTheChosenSize) {
  const int w = 4000, h = 3000;
  const Bytes jpg = ImageCodec::EncodeJpeg(Gradient(w, h), w, h, 75);
  const auto img = ImageCodec::Decode(jpg, {1365, 1024});
  ASSERT_TRUE(img.ok()) << img.error;
  EXPECT_EQ(img.width, 2000);
  EXPECT_EQ(img.height, 1500);
  ASSERT_EQ(img.pixels.size(), 2000u * 1500u);
  // Still the same picture: red rises to the right, green upward (bottom row first).
  const Color32 bottomLeft = img.pixels[10 * 2000 + 10];
  const Color32 topRight = img.pixels[1490 * 2000 + 1990];
  EXPECT_LT(bottomLeft.r, 20);
  EXPECT_LT(bottomLeft.g, 20);
  EXPECT_GT(topRight.r, 235);
  EXPECT_GT(topRight.g, 235);

  // Odd sizes: TurboJPEG's own rounding agrees with the size ReadInfo announced.
  const auto odd = ImageCodec::Decode(ImageCodec::EncodeJpeg(Gradient(801, 601), 801, 601, 75), {200, 150});
  ASSERT_TRUE(odd.ok()) << odd.error;
  EXPECT_EQ(odd.width, 201);
  EXPECT_EQ(odd.height, 151);
}

TEST_F(ImageCodecTest, RefusesImagesAboveThePixelLimitFromTheHeader) {
  EXPECT_EQ(ImageCodec::MaxDecodedPixels(), ImageCodec::kDefaultMaxDecodedPixels);
  struct Case {
    const char* name;
    Bytes bytes;
    ImageDecodeOptions options;
  } cases[] = {
      {"png", PngClaiming(60000, 60000), {}},
      {"jpeg", JpegClaiming(60000, 60000), {}},
      // Even at 1/8 the decode would be 7500 x 7500 = 56.25 megapixels.
      {"jpeg scaled", JpegClaiming(60000, 60000), {1024, 1024}},
  };
  for (const auto& c : cases) {
    const auto info = ImageCodec::ReadInfo(c.bytes, c.options);
    EXPECT_EQ(info.width, 60000) << c.name;
    EXPECT_NE(info.error.find("image too large"), std::string::npos) << c.name << ": " << info.error;
    EXPECT_NE(info.error.find("above the limit of 50000000"), std::string::npos) << info.error;
    // Decode stops at the header: the bytes behind it could never fill such a size, so
    // any other error would mean it tried.
    const auto img = ImageCodec::Decode(c.bytes, c.options);
    EXPECT_EQ(img.error, info.error) << c.name;
    EXPECT_TRUE(img.pixels.empty());
  }

  // The limit is settable and a JPEG counts at its decoded scale.
  ImageCodec::SetMaxDecodedPixels(50000);
  const Bytes jpg = ImageCodec::EncodeJpeg(Gradient(400, 300), 400, 300, 75);
  EXPECT_FALSE(ImageCodec::Decode(jpg).ok());
  const auto half = ImageCodec::Decode(jpg, {200, 150});
  ASSERT_TRUE(half.ok()) << half.error;
  EXPECT_EQ(half.width * half.height, 30000);
  EXPECT_FALSE(ImageCodec::Decode(ImageCodec::EncodePng(Gradient(400, 300), 400, 300), {200, 150}).ok());
}

TEST_F(ImageCodecTest, BadDataGivesAnErrorNeverACrash) {
  const auto px = Gradient(64, 48);
  const Bytes png = ImageCodec::EncodePng(px, 64, 48);
  const Bytes jpg = ImageCodec::EncodeJpeg(px, 64, 48, 75);
  auto cut = [](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + n); };
  auto flipped = [](Bytes b, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < b.size(); ++i) b[i] ^= 0x5A;
    return b;
  };
  const std::string text = "This is a text file, not a picture.\n";
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"text", Bytes(text.begin(), text.end())},
      {"gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
      {"png signature only", cut(png, 8)},
      {"png truncated in header", cut(png, 20)},
      {"png truncated in data", cut(png, png.size() / 2)},
      {"png corrupt data", flipped(png, png.size() / 2, png.size() / 2 + 8)},
      {"jpeg marker only", cut(jpg, 3)},
      {"jpeg truncated in header", cut(jpg, 40)},
      {"jpeg truncated in data", cut(jpg, jpg.size() * 2 / 3)},
      {"jpeg without end", cut(jpg, jpg.size() - 2)},
      {"jpeg corrupt data", flipped(jpg, jpg.size() - 200, jpg.size() - 150)},
      {"png claiming zero width", PngClaiming(0, 8)},
  };
  for (const auto& c : cases) {
    const auto img = ImageCodec::Decode(c.bytes);
    EXPECT_FALSE(img.ok()) << c.name;
    EXPECT_FALSE(img.error.empty()) << c.name;
    EXPECT_TRUE(img.pixels.empty()) << c.name;
    EXPECT_EQ(img.width, 0) << c.name;
  }
}

// ---- EXIF orientation -------------------------------------------------------------------

// An APP1 payload written by hand: "Exif", two zeros, a TIFF header and one directory
// whose entries are (tag, type, count, value) with the value in the field's first bytes.
struct ExifEntry {
  std::uint16_t tag, type;
  std::uint32_t count;
  std::uint16_t value;
};
Bytes ExifPayload(bool bigEndian, std::vector<ExifEntry> entries, std::uint32_t directory = 8,
                  const char* order = nullptr) {
  Bytes b = {'E', 'x', 'i', 'f', 0, 0};
  auto u16 = [&](std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(bigEndian ? v >> 8 : v));
    b.push_back(static_cast<std::uint8_t>(bigEndian ? v : v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(bigEndian ? v >> 16 : v & 0xFFFF);
    u16(bigEndian ? v & 0xFFFF : v >> 16);
  };
  b.push_back(order ? order[0] : bigEndian ? 'M' : 'I');
  b.push_back(order ? order[1] : bigEndian ? 'M' : 'I');
  u16(42);
  u32(directory);
  u16(static_cast<std::uint32_t>(entries.size()));
  for (const ExifEntry& e : entries) {
    u16(e.tag);
    u16(e.type);
    u32(e.count);
    u16(e.value);
    u16(0);
  }
  u32(0);
  return b;
}

// The JPEG with marker segments (marker, payload) inserted after its SOI, in order.
Bytes WithSegments(Bytes jpeg, const std::vector<std::pair<std::uint8_t, Bytes>>& segments) {
  Bytes head = {0xFF, 0xD8};
  for (const auto& [marker, payload] : segments) {
    const std::size_t length = payload.size() + 2;
    head.insert(head.end(), {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    head.insert(head.end(), payload.begin(), payload.end());
  }
  head.insert(head.end(), jpeg.begin() + 2, jpeg.end());
  return head;
}

TEST_F(ImageCodecTest, TheExifOrientationIsReadAndAnythingOddMeansAsStored) {
  const Bytes jpg = ImageCodec::EncodeJpeg(Gradient(16, 8), 16, 8, 75);
  constexpr std::uint8_t kApp1 = 0xE1;
  auto tagged = [](std::uint16_t value, bool bigEndian = false) {
    return ExifPayload(bigEndian, {{0x010F, 2, 4, 0}, {0x0112, 3, 1, value}});  // a maker entry first
  };
  Bytes cut = WithSegments(jpg, {{kApp1, tagged(6)}});
  cut.resize(20);  // inside the EXIF block: a header prefix too short to hold it
  const std::string xmp = "http://ns.adobe.com/xap/1.0/";
  struct Case {
    const char* name;
    Bytes bytes;
    int orientation;
  } cases[] = {
      {"none", jpg, 1},
      {"little-endian 6", WithSegments(jpg, {{kApp1, tagged(6)}}), 6},
      {"big-endian 8", WithSegments(jpg, {{kApp1, tagged(8, true)}}), 8},
      {"the writer's own, II", engine::WithExifOrientation(jpg, 5), 5},
      {"the writer's own, MM", engine::WithExifOrientation(jpg, 7, true), 7},
      {"after an XMP block", WithSegments(jpg, {{kApp1, Bytes(xmp.begin(), xmp.end())}, {kApp1, tagged(3)}}), 3},
      {"the first EXIF block counts", WithSegments(jpg, {{kApp1, tagged(2)}, {kApp1, tagged(6)}}), 2},
      {"value 0", WithSegments(jpg, {{kApp1, tagged(0)}}), 1},
      {"value 9", WithSegments(jpg, {{kApp1, tagged(9)}}), 1},
      {"a long, not a short", WithSegments(jpg, {{kApp1, ExifPayload(false, {{0x0112, 4, 1, 6}})}}), 1},
      {"two values", WithSegments(jpg, {{kApp1, ExifPayload(false, {{0x0112, 3, 2, 6}})}}), 1},
      {"directory beyond the block", WithSegments(jpg, {{kApp1, ExifPayload(false, {{0x0112, 3, 1, 6}}, 4000)}}), 1},
      {"directory offset near 4 GB", WithSegments(jpg, {{kApp1, ExifPayload(false, {{0x0112, 3, 1, 6}}, 0xFFFFFFFE)}}), 1},
      {"unknown byte order", WithSegments(jpg, {{kApp1, ExifPayload(false, {{0x0112, 3, 1, 6}}, 8, "XY")}}), 1},
      {"cut inside the block", cut, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::ReadJpegMarkers(c.bytes).orientation, c.orientation) << c.name;
    const engine::ImageInfo info = ImageCodec::ReadInfo(c.bytes);
    EXPECT_EQ(info.orientation, c.orientation) << c.name;
    if (c.bytes.size() > 100) {
      EXPECT_TRUE(info.ok()) << c.name << ": " << info.error;
    }
  }
  // More entries claimed than the block holds: read to its end, never past it.
  Bytes many = ExifPayload(false, {{0x0100, 3, 1, 16}});
  many[6 + 8] = 0xFF;  // the entry count's low byte
  EXPECT_EQ(engine::ReadExifOrientation(many), 1);
  EXPECT_EQ(ImageCodec::ReadInfo(ImageCodec::EncodePng(Gradient(4, 4), 4, 4)).orientation, 1);
}

TEST_F(ImageCodecTest, TurnUprightAppliesEachOrientation) {
  // Stored, top row first:  a b c
  //                         d e f
  // and what each orientation makes of it, top row first.
  const char* stored = "abcdef";
  struct Case {
    int orientation, width, height;
    const char* upright;
  } cases[] = {
      {1, 3, 2, "abcdef"},  {2, 3, 2, "cbafed"},  {3, 3, 2, "fedcba"}, {4, 3, 2, "defabc"},
      {5, 2, 3, "adbecf"},  {6, 2, 3, "daebfc"},  {7, 2, 3, "fcebda"}, {8, 2, 3, "cfbead"},
      {0, 3, 2, "abcdef"},  {9, 3, 2, "abcdef"},  // not orientations: as stored
  };
  auto image = [](const char* topDown, int w, int h) {
    engine::DecodedImage img;
    img.width = w;
    img.height = h;
    for (int row = h - 1; row >= 0; --row)  // bottom row first in memory
      for (int x = 0; x < w; ++x) img.pixels.push_back(Color32(static_cast<std::uint8_t>(topDown[row * w + x]), 0, 0, 255));
    return img;
  };
  for (const Case& c : cases) {
    engine::DecodedImage img = image(stored, 3, 2);
    ImageCodec::TurnUpright(img, c.orientation);
    const engine::DecodedImage expected = image(c.upright, c.width, c.height);
    EXPECT_EQ(img.width, c.width) << c.orientation;
    EXPECT_EQ(img.height, c.height) << c.orientation;
    EXPECT_EQ(img.pixels, expected.pixels) << c.orientation;
  }
  // Tiles: a picture larger than one, turned a quarter there and back, is the same.
  engine::DecodedImage big{131, 70, Gradient(131, 70), ""};
  const auto original = big.pixels;
  ImageCodec::TurnUpright(big, 6);
  ImageCodec::TurnUpright(big, 8);
  EXPECT_EQ(big.width, 131);
  EXPECT_EQ(big.pixels, original);
}

using testsupport::LogCapture;

TEST_F(ImageCodecTest, TextureLoadImageKeepsTheTextureOnFailure) {
  engine::Texture2D tex(3, 2);
  tex.SetPixel32(2, 1, Color32(1, 2, 3, 4));
  const auto before = tex.updateCount();
  LogCapture log;
  const std::string text = "not an image";
  EXPECT_FALSE(tex.LoadImage(Bytes(text.begin(), text.end())));
  EXPECT_EQ(tex.width(), 3);
  EXPECT_EQ(tex.height(), 2);
  EXPECT_EQ(tex.GetPixel32(2, 1), Color32(1, 2, 3, 4));
  EXPECT_EQ(tex.updateCount(), before);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(log.errors[0].rfind("Texture2D.LoadImage: not an image", 0), 0u) << log.errors[0];

  // Success: new size, the file's top row red at the high y, applied.
  ASSERT_TRUE(tex.LoadImage(LibPngTopDown(TopRedRowsRgba(5, 4, 1), 5, 4)));
  EXPECT_EQ(tex.width(), 5);
  EXPECT_EQ(tex.height(), 4);
  EXPECT_EQ(tex.GetPixel32(0, 3), Color32(255, 0, 0, 255));
  EXPECT_EQ(tex.GetPixel32(0, 0), Color32(0, 0, 255, 255));
  EXPECT_GT(tex.updateCount(), before);

  // The member encoders write what the codec decodes back.
  const auto back = ImageCodec::Decode(tex.EncodeToPNG());
  EXPECT_EQ(back.pixels, tex.GetPixels32());
  const auto jpg = ImageCodec::Decode(tex.EncodeToJPG());
  ASSERT_TRUE(jpg.ok()) << jpg.error;
  EXPECT_EQ(jpg.width, 5);
}

}  // namespace
