#include "engine/render/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/render/JpegMarkers.h"

namespace engine {

namespace {

std::atomic<std::uint64_t>& MaxPixels() {
  static std::atomic<std::uint64_t> limit{ImageCodec::kDefaultMaxDecodedPixels};
  return limit;
}
GL_STATIC_RESET([] { MaxPixels().store(ImageCodec::kDefaultMaxDecodedPixels); });

void Require(bool ok, const char* message) {
  if (ok) return;
  // The process ends here, so the message must reach standard error whatever the log says.
  Debug::SetEchoToStderr(true);
  Debug::LogAssertion(std::string("ImageCodec: ") + message);
  std::abort();
}

struct TjHandle {
  tjhandle h;
  explicit TjHandle(tjhandle handle) : h(handle) {}
  ~TjHandle() {
    if (h) tjDestroy(h);
  }
  TjHandle(const TjHandle&) = delete;
  TjHandle& operator=(const TjHandle&) = delete;
};

std::string TjError(tjhandle h) {
  const char* s = tjGetErrorStr2(h);  // a null handle gives the last global error
  return s && *s ? s : "unknown TurboJPEG error";
}

bool StartsWith(std::span<const std::uint8_t> bytes, const char* magic, std::size_t n, std::size_t at = 0) {
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

// The decode scales offered: the ones TurboJPEG's reduced IDCTs handle fastest.
constexpr int kScaleDenoms[] = {8, 4, 2, 1};

int Scaled(int size, int num, int denom) {
  return static_cast<int>((static_cast<std::int64_t>(size) * num + denom - 1) / denom);
}

void ApplySizeLimit(ImageInfo& info) {
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(info.decodedWidth) * static_cast<std::uint64_t>(info.decodedHeight);
  const std::uint64_t limit = MaxPixels().load();
  if (pixels > limit) {
    info.error = std::string("image too large: ") + ImageFormatName(info.format) + " of " + std::to_string(info.width) +
                 " x " + std::to_string(info.height) + " decodes to " + std::to_string(info.decodedWidth) + " x " +
                 std::to_string(info.decodedHeight) + " = " + std::to_string(pixels) + " pixels, above the limit of " +
                 std::to_string(limit);
  }
}

void ReadPngInfo(std::span<const std::uint8_t> bytes, ImageInfo& info) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    info.error = std::string("PNG header unreadable: ") + image.message;
    png_image_free(&image);
    return;
  }
  info.width = static_cast<int>(image.width);
  info.height = static_cast<int>(image.height);
  info.decodedWidth = info.width;
  info.decodedHeight = info.height;
  png_image_free(&image);
}

void ReadJpegInfo(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options, ImageInfo& info) {
  TjHandle tj(tjInitDecompress());
  if (!tj.h) {
    info.error = "JPEG decoder unavailable: " + TjError(nullptr);
    return;
  }
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.h, bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h, &subsamp,
                          &colorspace) != 0) {
    info.error = "JPEG header unreadable: " + TjError(tj.h);
    return;
  }
  info.width = w;
  info.height = h;
  const JpegMarkerFacts facts = ReadJpegMarkers(bytes);
  info.orientation = facts.orientation;
  info.cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  info.inkInverted = info.cmyk && facts.adobe;
  ImageCodec::ChooseJpegScale(w, h, options, info.scaleNum, info.scaleDenom);
  info.decodedWidth = Scaled(w, info.scaleNum, info.scaleDenom);
  info.decodedHeight = Scaled(h, info.scaleNum, info.scaleDenom);
}

void DecodePng(std::span<const std::uint8_t> bytes, const ImageInfo& info, DecodedImage& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    out.error = std::string("PNG header unreadable: ") + image.message;
    png_image_free(&image);
    return;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<Color32> pixels(static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height));
  // A negative stride makes libpng fill the buffer bottom row first.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
    out.error = std::string("PNG decode failed: ") + image.message;
    png_image_free(&image);
    return;
  }
  png_image_free(&image);
  out.width = info.width;
  out.height = info.height;
  out.pixels = std::move(pixels);
}

std::uint8_t Times255ths(int a, int b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

// Four ink bytes a pixel (C, M, Y, K, as TurboJPEG gives them) into opaque RGB, in place.
void InkToRgb(std::vector<Color32>& pixels, bool inverted) {
  for (Color32& p : pixels) {
    const int c = inverted ? p.r : 255 - p.r, m = inverted ? p.g : 255 - p.g;
    const int y = inverted ? p.b : 255 - p.b, k = inverted ? p.a : 255 - p.a;
    p = Color32(Times255ths(c, k), Times255ths(m, k), Times255ths(y, k), 255);
  }
}

void DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageInfo& info, DecodedImage& out) {
  TjHandle tj(tjInitDecompress());
  if (!tj.h) {
    out.error = "JPEG decoder unavailable: " + TjError(nullptr);
    return;
  }
  // TurboJPEG picks the scale from the destination size, which is exactly one of its factors.
  const int w = info.decodedWidth, h = info.decodedHeight;
  std::vector<Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Warnings (truncation, corrupt entropy data) stop the decode: the picture is incomplete.
  const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  // Ink comes as CMYK (TurboJPEG turns YCCK into it) and becomes RGB in the same buffer.
  const int format = info.cmyk ? TJPF_CMYK : TJPF_RGBA;
  if (tjDecompress2(tj.h, bytes.data(), static_cast<unsigned long>(bytes.size()),
                    reinterpret_cast<unsigned char*>(pixels.data()), w, w * 4, h, format, flags) != 0) {
    out.error = "JPEG decode failed: " + TjError(tj.h);
    return;
  }
  if (info.cmyk) InkToRgb(pixels, info.inkInverted);
  out.width = w;
  out.height = h;
  out.pixels = std::move(pixels);
}

}  // namespace

int ImageInfo::uprightWidth() const { return OrientationSwapsSides(orientation) ? height : width; }
int ImageInfo::uprightHeight() const { return OrientationSwapsSides(orientation) ? width : height; }

const char* ImageFormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png: return "PNG";
    case ImageFormat::Jpeg: return "JPEG";
    case ImageFormat::Gif: return "GIF";
    case ImageFormat::Bmp: return "BMP";
    case ImageFormat::WebP: return "WebP";
    case ImageFormat::Unknown: break;
  }
  return "unknown";
}

ImageFormat ImageCodec::Sniff(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return ImageFormat::Png;
  if (StartsWith(bytes, "\xff\xd8\xff", 3)) return ImageFormat::Jpeg;
  if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6)) return ImageFormat::Gif;
  if (StartsWith(bytes, "RIFF", 4) && StartsWith(bytes, "WEBP", 4, 8)) return ImageFormat::WebP;
  if (StartsWith(bytes, "BM", 2) && bytes.size() >= 26) return ImageFormat::Bmp;
  return ImageFormat::Unknown;
}

void ImageCodec::ChooseJpegScale(int width, int height, const ImageDecodeOptions& options, int& num, int& denom) {
  num = 1;
  denom = 1;
  if (options.minWidth <= 0 && options.minHeight <= 0) return;  // no minimum: full size
  for (int d : kScaleDenoms) {
    if (Scaled(width, 1, d) >= options.minWidth && Scaled(height, 1, d) >= options.minHeight) {
      denom = d;
      return;
    }
  }
}

ImageInfo ImageCodec::ReadInfo(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options) {
  ImageInfo info;
  info.format = Sniff(bytes);
  switch (info.format) {
    case ImageFormat::Png: ReadPngInfo(bytes, info); break;
    case ImageFormat::Jpeg: ReadJpegInfo(bytes, options, info); break;
    case ImageFormat::Unknown:
      info.error = bytes.empty() ? "no image data (0 bytes)" : "not an image: the data is neither PNG nor JPEG";
      return info;
    default:
      info.error = std::string("unsupported image format ") + ImageFormatName(info.format) + " (only PNG and JPEG)";
      return info;
  }
  if (info.ok() && (info.width <= 0 || info.height <= 0)) {
    info.error = std::string(ImageFormatName(info.format)) + " header unreadable: no image size";
  }
  if (info.ok()) ApplySizeLimit(info);
  return info;
}

DecodedImage ImageCodec::Decode(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options) {
  DecodedImage out;
  const ImageInfo info = ReadInfo(bytes, options);
  if (!info.ok()) {
    out.error = info.error;
    return out;
  }
  if (info.format == ImageFormat::Png) {
    DecodePng(bytes, info, out);
  } else {
    DecodeJpeg(bytes, info, out);
  }
  return out;
}

void ImageCodec::TurnUpright(DecodedImage& image, int orientation) {
  if (orientation < 2 || orientation > 8 || image.pixels.empty()) return;
  const std::int64_t sw = image.width, sh = image.height;
  const bool swap = OrientationSwapsSides(orientation);
  const int dw = swap ? image.height : image.width, dh = swap ? image.width : image.height;
  // Where the upright pixel (x, y) comes from in the stored picture, both counted from
  // the top-left corner as the tag's meaning is; rows in memory run bottom first.
  auto source = [&](std::int64_t x, std::int64_t y) -> std::int64_t {
    std::int64_t sx = x, sy = y;
    switch (orientation) {
      case 2: sx = sw - 1 - x; break;
      case 3: sx = sw - 1 - x; sy = sh - 1 - y; break;
      case 4: sy = sh - 1 - y; break;
      case 5: sx = y; sy = x; break;
      case 6: sx = y; sy = sh - 1 - x; break;
      case 7: sx = sw - 1 - y; sy = sh - 1 - x; break;
      case 8: sx = sw - 1 - y; sy = x; break;
    }
    return (sh - 1 - sy) * sw + sx;
  };
  // The index is affine in the output's column and memory row, so one step each way
  // walks it; tiles keep the quarter turns' strided reads within the cache.
  auto at = [&](std::int64_t column, std::int64_t row) { return source(column, dh - 1 - row); };
  const std::int64_t origin = at(0, 0), stepX = at(1, 0) - origin, stepRow = at(0, 1) - origin;
  std::vector<Color32> turned(image.pixels.size());
  constexpr int kTile = 64;
  for (int row0 = 0; row0 < dh; row0 += kTile) {
    for (int col0 = 0; col0 < dw; col0 += kTile) {
      const int rowEnd = std::min(dh, row0 + kTile), colEnd = std::min(dw, col0 + kTile);
      for (int row = row0; row < rowEnd; ++row) {
        std::int64_t from = origin + row * stepRow + col0 * stepX;
        Color32* to = turned.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(dw) + col0;
        for (int col = col0; col < colEnd; ++col, from += stepX) *to++ = image.pixels[static_cast<std::size_t>(from)];
      }
    }
  }
  image.pixels = std::move(turned);
  image.width = dw;
  image.height = dh;
}

namespace {
struct PngWriteState {
  std::vector<std::uint8_t> out;
  std::string error;
};
void PngWriteBytes(png_structp p, png_bytep data, png_size_t n) {
  auto* s = static_cast<PngWriteState*>(png_get_io_ptr(p));
  s->out.insert(s->out.end(), data, data + n);
}
void PngFlush(png_structp) {}
void PngWriteError(png_structp p, png_const_charp message) {
  auto* s = static_cast<PngWriteState*>(png_get_error_ptr(p));
  s->error = message ? message : "unknown error";
  png_longjmp(p, 1);
}
void PngWriteWarning(png_structp, png_const_charp) {}
}  // namespace

std::vector<std::uint8_t> ImageCodec::EncodePng(std::span<const Color32> pixels, int width, int height,
                                                PngChannels channels, std::string* error) {
  Require(width > 0 && height > 0, "EncodePng needs a size of at least 1 x 1");
  Require(pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
          "EncodePng: pixel count does not match width x height");
  // Fast settings: zlib level 2 with the Paeth filter on every row encodes a 1920 x 1080
  // picture several times faster than the library's defaults, for files about 1.5 times
  // as large; pictures here are made on the main thread while the user waits.
  PngWriteState state;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, PngWriteError, PngWriteWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    if (png) png_destroy_write_struct(&png, nullptr);
    if (error) *error = "PNG encode failed: out of memory";
    return {};
  }
  const bool rgb = channels == PngChannels::Rgb;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * (rgb ? 3 : 4));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (error) *error = "PNG encode failed: " + state.error;
    return {};
  }
  png_set_write_fn(png, &state, PngWriteBytes, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 2);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  png_write_info(png, info);
  for (int y = height - 1; y >= 0; --y) {  // bottom row first in memory, top row first in the file
    const Color32* src = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    if (rgb) {
      std::uint8_t* d = row.data();
      for (int x = 0; x < width; ++x) {
        *d++ = src[x].r;
        *d++ = src[x].g;
        *d++ = src[x].b;
      }
    } else {
      std::memcpy(row.data(), src, row.size());
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  state.out.shrink_to_fit();
  return std::move(state.out);
}

std::vector<std::uint8_t> ImageCodec::EncodeJpeg(std::span<const Color32> pixels, int width, int height, int quality,
                                                 std::string* error) {
  Require(width > 0 && height > 0, "EncodeJpeg needs a size of at least 1 x 1");
  Require(pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
          "EncodeJpeg: pixel count does not match width x height");
  TjHandle tj(tjInitCompress());
  if (!tj.h) {
    if (error) *error = "JPEG encoder unavailable: " + TjError(nullptr);
    return {};
  }
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  const int q = std::clamp(quality, 1, 100);
  if (tjCompress2(tj.h, reinterpret_cast<const unsigned char*>(pixels.data()), width, width * 4, height, TJPF_RGBA,
                  &jpeg, &jpegSize, TJSAMP_420, q, TJFLAG_BOTTOMUP) != 0) {
    if (error) *error = "JPEG encode failed: " + TjError(tj.h);
    tjFree(jpeg);
    return {};
  }
  std::vector<std::uint8_t> out(jpeg, jpeg + jpegSize);
  tjFree(jpeg);
  return out;
}

void ImageCodec::SetMaxDecodedPixels(std::uint64_t pixels) { MaxPixels().store(pixels); }

std::uint64_t ImageCodec::MaxDecodedPixels() { return MaxPixels().load(); }

}  // namespace engine
