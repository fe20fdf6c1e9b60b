/*
 * Keeps pictures as arrays of Color32 in memory, reads and writes them by pixel or block, passes
 * them through the image codecs, cuts sprites from them and rescales them. Positions and sizes are
 * checked before pixels are touched, and misuse ends the process through Fail, while image data
 * that cannot be decoded or encoded is logged and shown in the return value. The index arithmetic
 * relies on pixels_ holding width_ x height_ entries, so the three change together. The pixel
 * setters leave Apply to the caller; LoadImage and the rescaling of a texture call it themselves.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Callers need no return after this: control does not come back, and abort unwinds no stack, so
// the failure cannot be caught like an exception.
[[noreturn]] void Fail(const std::string& message) {
  // The process ends here, so the message must reach standard error whatever the log says.
  Debug::SetEchoToStderr(true);
  Debug::LogAssertion(message);
  std::abort();
}

std::string Where(const char* call, int x, int y, int w, int h) {
  return std::string(call) + ": (" + std::to_string(x) + ", " + std::to_string(y) + ") size " + std::to_string(w) +
         " x " + std::to_string(h);
}

// Both sides are widened before the product: 50000 x 50000 is 2500000000, more than a 32-bit int
// holds. It also serves as a row offset, with the row number as the second side.
std::size_t Area(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

void RequireSize(int width, int height) {
  if (!(width > 0 && height > 0))
    Fail("Texture2D: size " + std::to_string(width) + " x " + std::to_string(height) + " is below 1 x 1");
}

}  // namespace

// ---- Texture2D ---------------------------------------------------------------------

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

// The vector is taken by value and moved in, so a caller that moves its own pays for no copy of
// the pixels.
Texture2D::Texture2D(int width, int height, std::vector<Color32> pixels) {
  RequireSize(width, height);
  if (pixels.size() != Area(width, height))
    Fail("Texture2D: " + std::to_string(pixels.size()) + " pixels given for " + std::to_string(width) + " x " +
         std::to_string(height));
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
}

void Texture2D::CheckPixel(int x, int y, const char* call) const {
  if (x >= 0 && x < width_ && y >= 0 && y < height_) return;
  Fail(Where(call, x, y, 1, 1) + " is outside the " + std::to_string(width_) + " x " + std::to_string(height_) +
       " texture");
}

// The sums are made in 64 bits, since x = 2147483647 with a width of 1 would overflow an int and
// could pass the test. A block of zero width or height is accepted, even at the far edge. The fit
// is tested before the count because Area means nothing for negative sides.
void Texture2D::CheckBlock(int x, int y, int blockWidth, int blockHeight, std::size_t count, const char* call) const {
  const bool fits = blockWidth >= 0 && blockHeight >= 0 && x >= 0 && y >= 0 &&
                    static_cast<std::int64_t>(x) + blockWidth <= width_ &&
                    static_cast<std::int64_t>(y) + blockHeight <= height_;
  if (!fits) {
    Fail(Where(call, x, y, blockWidth, blockHeight) + " does not fit the " + std::to_string(width_) + " x " +
         std::to_string(height_) + " texture");
  }
  if (count != Area(blockWidth, blockHeight)) {
    Fail(Where(call, x, y, blockWidth, blockHeight) + " was given " + std::to_string(count) + " colours");
  }
}

Color Texture2D::GetPixel(int x, int y) const {
  CheckPixel(x, y, "Texture2D.GetPixel");
  return pixels_[Index(x, y)];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  CheckPixel(x, y, "Texture2D.SetPixel");
  // The colour is stored as a Color32, so GetPixel returns what that conversion kept, not
  // necessarily the exact value given.
  pixels_[Index(x, y)] = Color32(color);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  CheckPixel(x, y, "Texture2D.GetPixel32");
  return pixels_[Index(x, y)];
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  CheckPixel(x, y, "Texture2D.SetPixel32");
  pixels_[Index(x, y)] = color;
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width_, height_); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
  // There is no caller's buffer to measure here, so the expected count is passed in and only the
  // position and size can fail.
  CheckBlock(x, y, blockWidth, blockHeight, Area(blockWidth, blockHeight), "Texture2D.GetPixels");
  std::vector<Color> out;
  out.reserve(Area(blockWidth, blockHeight));
  for (int row = 0; row < blockHeight; ++row) {
    const Color32* src = pixels_.data() + Index(x, y + row);
    for (int col = 0; col < blockWidth; ++col) out.emplace_back(src[col]);
  }
  return out;
}

void Texture2D::SetPixels(std::span<const Color> colors) { SetPixels(0, 0, width_, height_, colors); }

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
  CheckBlock(x, y, blockWidth, blockHeight, colors.size(), "Texture2D.SetPixels");
  for (int row = 0; row < blockHeight; ++row) {
    Color32* dst = pixels_.data() + Index(x, y + row);
    // The given colours are packed with no gap between rows, so row 2 of a block 3 wide starts at
    // colour 6, whereas the target position is found anew in the wider texture for each row.
    const Color* src = colors.data() + Area(blockWidth, row);
    for (int col = 0; col < blockWidth; ++col) dst[col] = Color32(src[col]);
  }
}

std::vector<Color32> Texture2D::GetPixels32() const { return pixels_; }

std::vector<Color32> Texture2D::GetPixels32(int x, int y, int blockWidth, int blockHeight) const {
  CheckBlock(x, y, blockWidth, blockHeight, Area(blockWidth, blockHeight), "Texture2D.GetPixels32");
  std::vector<Color32> out(Area(blockWidth, blockHeight));
  for (int row = 0; row < blockHeight; ++row) {
    std::copy_n(pixels_.data() + Index(x, y + row), blockWidth, out.data() + Area(blockWidth, row));
  }
  return out;
}

void Texture2D::SetPixels32(std::span<const Color32> colors) { SetPixels32(0, 0, width_, height_, colors); }

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors) {
  CheckBlock(x, y, blockWidth, blockHeight, colors.size(), "Texture2D.SetPixels32");
  for (int row = 0; row < blockHeight; ++row) {
    std::copy_n(colors.data() + Area(blockWidth, row), blockWidth, pixels_.data() + Index(x, y + row));
  }
}

// The span looks straight into pixels_ and owns nothing. Reinitialize, LoadImage or a rescale can
// replace that storage, so take a new span afterwards.
std::span<const std::uint8_t> Texture2D::GetRawTextureData() const {
  return {reinterpret_cast<const std::uint8_t*>(pixels_.data()), pixels_.size() * sizeof(Color32)};
}

std::span<std::uint8_t> Texture2D::GetRawTextureData() {
  return {reinterpret_cast<std::uint8_t*>(pixels_.data()), pixels_.size() * sizeof(Color32)};
}

void Texture2D::LoadRawTextureData(std::span<const std::uint8_t> rgba) {
  if (rgba.size() != pixels_.size() * sizeof(Color32))
    Fail("Texture2D.LoadRawTextureData: " + std::to_string(rgba.size()) + " bytes for a " + std::to_string(width_) +
         " x " + std::to_string(height_) + " texture (needs width x height x 4)");
  // memcpy must not be given a null pointer even for zero bytes, and an empty span may hold one.
  if (!rgba.empty()) std::memcpy(pixels_.data(), rgba.data(), rgba.size());
}

// The old picture is discarded, not scaled or cropped: every pixel becomes a default Color32.
void Texture2D::Reinitialize(int width, int height) {
  RequireSize(width, height);
  width_ = width;
  height_ = height;
  pixels_.assign(Area(width, height), Color32());
}

// Decoding goes into a separate image, so a failure leaves the present size and pixels as they
// were. On success the texture takes the size of the image, whatever it was before.
bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options) {
  DecodedImage image = ImageCodec::Decode(bytes, options);
  if (!image.ok()) {
    Debug::LogError("Texture2D.LoadImage: " + image.error);
    return false;
  }
  width_ = image.width;
  height_ = image.height;
  pixels_ = std::move(image.pixels);
  Apply();
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG(PngChannels channels) const {
  std::string error;
  std::vector<std::uint8_t> out = ImageCodec::EncodePng(pixels_, width_, height_, channels, &error);
  // An empty result is the sign of failure, so callers test for it before writing the bytes
  // anywhere.
  if (out.empty()) Debug::LogError("Texture2D.EncodeToPNG: " + error);
  return out;
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
  std::string error;
  std::vector<std::uint8_t> out = ImageCodec::EncodeJpeg(pixels_, width_, height_, quality, &error);
  if (out.empty()) Debug::LogError("Texture2D.EncodeToJPG: " + error);
  return out;
}

// ---- Sprite ------------------------------------------------------------------------

Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {
  // The parameter was moved from in the initializer list and is null by now, so the member is what
  // must be tested.
  if (!texture_) Fail("Sprite: no texture given");
  // The test is phrased as what must hold, so a NaN in the rectangle makes it false and is
  // refused. Touching the edge is allowed: x 60 with width 4 fits a texture 64 wide.
  const bool inside = rect.width > 0.0f && rect.height > 0.0f && rect.x >= 0.0f && rect.y >= 0.0f &&
                      rect.xMax() <= static_cast<float>(texture_->width()) &&
                      rect.yMax() <= static_cast<float>(texture_->height());
  if (!inside)
    Fail("Sprite: rect (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " + std::to_string(rect.width) +
         ", " + std::to_string(rect.height) + ") is not inside the " + std::to_string(texture_->width()) + " x " +
         std::to_string(texture_->height()) + " texture");
  if (pixelsPerUnit <= 0.0f) Fail("Sprite: pixelsPerUnit must be above 0");
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
  return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

// ---- TextureScale ------------------------------------------------------------------

namespace {

// Weights are fixed-point, and the two passes multiply a channel by kOne twice. The largest sum,
// 255 x 2^22 plus the rounding half, is about 1.07 billion and fits 32 bits; with 13 bits it would
// overflow.
constexpr int kWeightBits = 11;
constexpr std::uint32_t kOne = 1u << kWeightBits;

// Where one destination column (or row) reads: two source indices and the second's weight.
struct Tap {
  int i0;
  int i1;
  std::uint32_t w1;  // 0..kOne; the first index gets kOne - w1
};

// Pixel centres are mapped onto pixel centres, hence the two halves. From 2 pixels to 4 the
// positions are -0.25, 0.25, 0.75 and 1.25; clamping makes the outer ones 0 and 1, and the inner
// two get second weights 512 and 1536.
std::vector<Tap> MakeTaps(int srcSize, int dstSize) {
  std::vector<Tap> taps(static_cast<std::size_t>(dstSize));
  const double scale = static_cast<double>(srcSize) / dstSize;
  for (int i = 0; i < dstSize; ++i) {
    double s = (i + 0.5) * scale - 0.5;
    // With s no longer negative, the cast below rounds down, and i0 stays a valid index.
    s = std::clamp(s, 0.0, static_cast<double>(srcSize - 1));
    const int i0 = static_cast<int>(s);
    const int i1 = std::min(i0 + 1, srcSize - 1);
    // A fraction close to 1 may round up to kOne itself; the first weight is then exactly 0.
    taps[static_cast<std::size_t>(i)] = {i0, i1, static_cast<std::uint32_t>(std::lround((s - i0) * kOne))};
  }
  return taps;
}

// One source row resampled horizontally, each channel scaled by kOne.
void ResampleRow(const Color32* src, const std::vector<Tap>& taps, std::uint32_t* out) {
  for (const Tap& t : taps) {
    const Color32 a = src[t.i0];
    const Color32 b = src[t.i1];
    // The weights add up to kOne, so flat colour stays flat. Values 100 and 200 with w1 = 512 give
    // 100 x 1536 + 200 x 512 = 256000, which is 125 x 2048.
    const std::uint32_t w0 = kOne - t.w1;
    out[0] = a.r * w0 + b.r * t.w1;
    out[1] = a.g * w0 + b.g * t.w1;
    out[2] = a.b * w0 + b.b * t.w1;
    out[3] = a.a * w0 + b.a * t.w1;
    out += 4;
  }
}

}  // namespace

// Works in two passes, across each needed source row and then between two such rows. The buffers
// must not overlap, since source rows are still read after destination rows have been written.
void TextureScale::Bilinear(std::span<const Color32> src, int srcWidth, int srcHeight, std::span<Color32> dst,
                            int dstWidth, int dstHeight) {
  if (!(srcWidth > 0 && srcHeight > 0 && dstWidth > 0 && dstHeight > 0))
    Fail("TextureScale.Bilinear: sizes must be at least 1 x 1 (source " + std::to_string(srcWidth) + " x " +
         std::to_string(srcHeight) + ", destination " + std::to_string(dstWidth) + " x " + std::to_string(dstHeight) +
         ")");
  if (src.size() != Area(srcWidth, srcHeight) || dst.size() != Area(dstWidth, dstHeight))
    Fail("TextureScale.Bilinear: buffer sizes do not match the given sizes");
  const std::vector<Tap> xTaps = MakeTaps(srcWidth, dstWidth);
  const std::vector<Tap> yTaps = MakeTaps(srcHeight, dstHeight);
  const std::size_t rowLen = static_cast<std::size_t>(dstWidth) * 4;
  // Two horizontally resampled source rows; consecutive destination rows usually share one.
  std::vector<std::uint32_t> rowA(rowLen), rowB(rowLen);
  // No source row is numbered -1, so the first destination row fills both buffers.
  int haveA = -1, haveB = -1;
  const auto srcRow = [&](int y) { return src.data() + Area(srcWidth, y); };
  for (int y = 0; y < dstHeight; ++y) {
    const Tap& ty = yTaps[static_cast<std::size_t>(y)];
    if (haveA != ty.i0) {
      if (haveB == ty.i0) {
        // Moving from source rows 0 and 1 to rows 1 and 2, row 1 is already in rowB. The swap
        // exchanges storage without copying, and only row 2 is then resampled.
        std::swap(rowA, rowB);
        std::swap(haveA, haveB);
      } else {
        ResampleRow(srcRow(ty.i0), xTaps, rowA.data());
        haveA = ty.i0;
      }
    }
    if (haveB != ty.i1) {
      // Both taps name the same row at the clamped last row or in a source one row high. This test
      // needs haveA to be current, so rowA is settled first.
      if (ty.i1 == haveA) {
        rowB = rowA;
      } else {
        ResampleRow(srcRow(ty.i1), xTaps, rowB.data());
      }
      haveB = ty.i1;
    }
    const std::uint32_t w1 = ty.w1, w0 = kOne - ty.w1;
    // Writing by bytes relies on Color32 being four bytes in the r, g, b, a order that ResampleRow
    // uses.
    std::uint8_t* out = reinterpret_cast<std::uint8_t*>(dst.data() + Area(dstWidth, y));
    const std::uint32_t* a = rowA.data();
    const std::uint32_t* b = rowB.data();
    // Half of the 2^22 scale makes the shift round to nearest: 10 and 11 blended equally give
    // 10.5, stored as 11. A full 255 still comes out as 255.
    constexpr std::uint32_t kHalf = 1u << (2 * kWeightBits - 1);
    for (std::size_t i = 0; i < rowLen; ++i) {
      out[i] = static_cast<std::uint8_t>((a[i] * w0 + b[i] * w1 + kHalf) >> (2 * kWeightBits));
    }
  }
}

void TextureScale::Bilinear(Texture2D& texture, int newWidth, int newHeight) {
  if (!(newWidth > 0 && newHeight > 0))
    Fail("TextureScale.Bilinear: new size " + std::to_string(newWidth) + " x " + std::to_string(newHeight) +
         " is below 1 x 1");
  // The old pixels are read until the last row is done, so the result needs a buffer of its own. A
  // Sprite made from this texture keeps its rectangle in the old pixel size.
  std::vector<Color32> scaled(Area(newWidth, newHeight));
  Bilinear(texture.pixels_, texture.width_, texture.height_, scaled, newWidth, newHeight);
  texture.width_ = newWidth;
  texture.height_ = newHeight;
  texture.pixels_ = std::move(scaled);
  texture.Apply();
}

}  // namespace engine
