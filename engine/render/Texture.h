// Texture: CPU-side RGBA32 textures, sprites cut from them, and the bilinear scaler.
//
// A Texture2D owns width x height Color32 pixels stored BOTTOM ROW FIRST: pixel (x, y)
// is at index y x width + x, and y = 0 is the bottom row of the picture, as in the
// phone engine (so a picture whose top is red has its red rows at the high y). Image
// files store the top row first; LoadImage and the encoders flip for you.
//
// Pixel writes change the CPU copy at once; Apply() marks that copy as the one to show
// (the renderer uploads a texture again when its updateCount() changed). Textures are
// shared by reference (std::shared_ptr) the way engine assets are; copying one by value
// is not offered, because the pixels of a photo are tens of megabytes.
//
// Misuse (coordinates outside the texture, a block that does not fit, a size below 1)
// asserts with a message. Bad image data is not misuse: LoadImage logs one error line,
// leaves the texture as it was and answers false.
//
// Main thread by convention; a texture has no locking, so a worker may fill one only
// while nobody else looks at it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/ImageCodec.h"
#include "engine/base/Math.h"

namespace engine {

// ---- Texture2D ---------------------------------------------------------------------
class Texture2D {
 public:
  // A width x height texture filled with clear (0, 0, 0, 0).
  Texture2D(int width, int height);
  // A width x height texture that takes these pixels (bottom row first, width x height of
  // them: asserts), without a copy; not yet applied.
  Texture2D(int width, int height, std::vector<Color32> pixels);
  Texture2D(Texture2D&&) noexcept = default;
  Texture2D& operator=(Texture2D&&) noexcept = default;
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // ---- Single pixels ----
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);  // rounded to bytes (see Color.h)
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 color);

  // ---- Blocks: row by row from the block's bottom row, blockWidth entries a row ----
  std::vector<Color> GetPixels() const;  // the whole texture
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  void SetPixels(std::span<const Color> colors);  // the whole texture; size must match
  void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
  std::vector<Color32> GetPixels32() const;
  std::vector<Color32> GetPixels32(int x, int y, int blockWidth, int blockHeight) const;
  void SetPixels32(std::span<const Color32> colors);
  void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors);

  // ---- Raw data: RGBA bytes, bottom row first, width x height x 4 of them ----
  std::span<const std::uint8_t> GetRawTextureData() const;
  std::span<std::uint8_t> GetRawTextureData();
  std::span<const Color32> pixels() const { return pixels_; }
  std::span<Color32> pixels() { return pixels_; }
  void LoadRawTextureData(std::span<const std::uint8_t> rgba);  // size must match

  // ---- Size ----
  // New size, pixels cleared to (0, 0, 0, 0); the old content is not kept (use
  // TextureScale to keep the picture). Resize is the older name of the same call.
  void Reinitialize(int width, int height);
  void Resize(int width, int height) { Reinitialize(width, height); }

  // ---- Upload ----
  void Apply() { ++updateCount_; }
  std::uint64_t updateCount() const { return updateCount_; }  // grows on every Apply

  // ---- Image files ----
  // Decodes PNG or JPEG bytes into this texture (new size, then Apply). On failure logs
  // "Texture2D.LoadImage: <reason>", keeps the texture unchanged and answers false.
  bool LoadImage(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options = {});
  // Empty on failure (logged).
  std::vector<std::uint8_t> EncodeToPNG(PngChannels channels = PngChannels::Rgba) const;
  std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

 private:
  friend class TextureScale;
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  void CheckPixel(int x, int y, const char* call) const;
  void CheckBlock(int x, int y, int blockWidth, int blockHeight, std::size_t count, const char* call) const;

  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
  std::uint64_t updateCount_ = 0;
};

// ---- Sprite ------------------------------------------------------------------------
// A rectangle of a texture (in texture pixels, y up from the bottom row) with a pivot.
class Sprite {
 public:
  // rect must lie inside the texture; pivot is normalised (0..1 of the rect, (0.5, 0.5)
  // the centre).
  Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit = 100.0f);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                        float pixelsPerUnit = 100.0f);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const {
    return {pivot_.x * rect_.width, pivot_.y * rect_.height};
  }  // in pixels from the rect's corner
  const Vector2& normalizedPivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

// ---- TextureScale ------------------------------------------------------------------
// Bilinear scaling with pixel centres aligned: destination pixel i samples the source at
// (i + 0.5) x srcSize / dstSize - 0.5, clamped to the edge pixels, weights between the
// two nearest source pixels on each axis. So the same size is an exact copy, and a 2 x 2
// image scaled to 4 x 4 has 0.75 / 0.25 blends inside. Channels are blended straight
// (not premultiplied), with 11-bit fixed-point weights, rounded to the nearest byte.
class TextureScale {
 public:
  // Scales the texture in place to newWidth x newHeight, then Apply.
  static void Bilinear(Texture2D& texture, int newWidth, int newHeight);
  // The same on raw pixel rows (any row order, kept); dst must hold dstWidth x dstHeight
  // and must not overlap src.
  static void Bilinear(std::span<const Color32> src, int srcWidth, int srcHeight, std::span<Color32> dst, int dstWidth,
                       int dstHeight);
};

}  // namespace engine
