// ImageCodec: PNG and JPEG bytes to pixels and back, over libpng and TurboJPEG.
//
// Pixels are RGBA32 (Color32) rows stored BOTTOM ROW FIRST, the texture layout of the
// whole engine: row 0 of a decoded image is the bottom row of the picture. Encoders take
// the same layout. Bad data is never logged here: every failure (corrupt, truncated, not
// an image, unsupported type, too large) comes back as an error text and empty pixels,
// never as a crash, and the caller decides whether to log. Misuse (a pixel count that
// does not match the size) asserts with a message.
//
// Size guard: before any pixel is decoded, the header is read and the image is refused
// when its decoded size (a JPEG at the scale it would be decoded at) exceeds the pixel
// limit, so a small file claiming a huge size costs nothing. The limit is process-wide,
// 50 megapixels by default, and reset between tests. ReadInfo needs only the header: a
// prefix of the file that holds it is enough (PNG: up to the first image data chunk;
// JPEG: up to the first scan).
//
// Decoding gives the pixels as stored. A JPEG's EXIF orientation is reported in ImageInfo
// (JpegMarkers.h) and applied by TurnUpright, for callers that show the picture as the
// camera meant it.
//
// All calls may be made from any thread; the limit is read atomically.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

enum class ImageFormat { Unknown, Png, Jpeg, Gif, Bmp, WebP };
const char* ImageFormatName(ImageFormat format);  // "PNG", "JPEG", ..., "unknown"

struct ImageDecodeOptions {
  // JPEG only: decode at the smallest of the scales 1, 1/2, 1/4, 1/8 whose result is still
  // at least minWidth x minHeight (each side rounded up); an image already smaller than
  // that is decoded at full size. 0 x 0 always decodes at full size. PNG ignores these.
  int minWidth = 0;
  int minHeight = 0;
};

// What the header says, read without decoding pixels.
struct ImageInfo {
  ImageFormat format = ImageFormat::Unknown;
  int width = 0;  // stored size
  int height = 0;
  int scaleNum = 1;  // decode scale chosen for the options (num / denom), 1 / 1 for PNG
  int scaleDenom = 1;
  int decodedWidth = 0;  // size a Decode with the same options produces
  int decodedHeight = 0;
  int orientation = 1;  // EXIF orientation of a JPEG (1..8, JpegMarkers.h); 1 for a PNG
  bool cmyk = false;    // a four-channel JPEG (CMYK or YCCK): decoded through its ink
  bool inkInverted = false;  // ... stored inverted (an Adobe marker is present)
  std::string error;  // empty when the header was read and the size is allowed
  bool ok() const { return error.empty(); }
  // The stored size once turned upright (orientations 5 to 8 swap the sides).
  int uprightWidth() const;
  int uprightHeight() const;
};

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  // width x height, bottom row first; empty on error
  std::string error;            // empty on success
  bool ok() const { return error.empty(); }
};

enum class PngChannels {
  Rgba,  // four channels, alpha kept
  Rgb,   // three channels, alpha dropped (an opaque picture, a quarter smaller)
};

class ImageCodec {
 public:
  static constexpr std::uint64_t kDefaultMaxDecodedPixels = 50'000'000;

  // ---- Inspecting ----
  // Type by magic bytes (PNG signature, JPEG SOI marker, GIF, BMP, RIFF/WEBP).
  static ImageFormat Sniff(std::span<const std::uint8_t> bytes);
  // Header only: size, chosen scale and decoded size; error when the header is unreadable,
  // the type is not PNG or JPEG, or the decoded size is above the limit.
  static ImageInfo ReadInfo(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options = {});
  // The scale a JPEG of width x height gets for the options (as ImageDecodeOptions says).
  static void ChooseJpegScale(int width, int height, const ImageDecodeOptions& options, int& num, int& denom);

  // ---- Decoding ----
  // PNG (any bit depth, palette, grey, alpha, interlaced; converted to 8-bit sRGB RGBA,
  // so a file that declares another gamma is corrected) or
  // JPEG (grey, colour, CMYK or YCCK, baseline or progressive; alpha 255). Ink is turned
  // into RGB without a colour profile: each of red, green and blue is what its ink and
  // black leave of white, (255 - C)(255 - K) / 255, with the Adobe convention of inverted
  // ink honoured. A decoder warning, such as a truncated JPEG, counts as a failure: the
  // pixels could not all be read.
  static DecodedImage Decode(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options = {});

  // ---- Orientation ----
  // Turns decoded pixels as an EXIF orientation says (JpegMarkers.h), so that the picture
  // stands upright; 5 to 8 swap its sides, 1 and values outside 2..8 leave it. Works
  // through one more buffer of the picture's size, which takes the old one's place.
  static void TurnUpright(DecodedImage& image, int orientation);

  // ---- Encoding ----
  // pixels: width x height entries, bottom row first (asserts on a size mismatch).
  // On failure the result is empty and *error (when given) says why.
  static std::vector<std::uint8_t> EncodePng(std::span<const Color32> pixels, int width, int height,
                                             PngChannels channels = PngChannels::Rgba, std::string* error = nullptr);
  // quality 1..100 (clamped); chroma subsampled 4:2:0; alpha is dropped.
  static std::vector<std::uint8_t> EncodeJpeg(std::span<const Color32> pixels, int width, int height, int quality,
                                              std::string* error = nullptr);

  // ---- Limits ----
  static void SetMaxDecodedPixels(std::uint64_t pixels);  // 0 refuses everything
  static std::uint64_t MaxDecodedPixels();
};

}  // namespace engine
