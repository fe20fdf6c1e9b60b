#include "engine/render/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/ParallelBands.h"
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

// ---- PNG writing ----------------------------------------------------------------------
// The picture is cut into bands of rows, each filtered and deflated on its own (on the
// helper threads of ParallelBands) and ended with a sync flush, so the bands joined are one
// deflate stream; each band is its own IDAT chunk, its CRC worked out with it, and the
// zlib header and the Adler-32 of the whole (combined from the bands') are two small IDAT
// chunks of their own. Every row takes the Paeth filter and zlib runs at level 2: several
// times faster than the libraries' defaults, for files about 1.5 times as large; pictures
// here are made on the main thread while the user waits.
constexpr int kPngLevel = 2;
constexpr int kPngRowsPerBand = 64;
constexpr int kPngMaxBands = 16;

void StoreBigEndian(std::uint8_t* at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.resize(out.size() + 4);
  StoreBigEndian(out.data() + out.size() - 4, v);
}

// Frames the chunk at `chunk`, whose `size` data bytes stand at chunk + 8: its length and
// type in front, the CRC of type and data behind (12 + size bytes in all).
void FrameChunk(std::uint8_t* chunk, const char type[4], std::size_t size) {
  StoreBigEndian(chunk, static_cast<std::uint32_t>(size));
  std::memcpy(chunk + 4, type, 4);
  StoreBigEndian(chunk + 8 + size, static_cast<std::uint32_t>(::crc32(0, chunk + 4, static_cast<uInt>(4 + size))));
}

// A whole chunk: length, type, data, CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
  const std::size_t at = out.size();
  out.resize(at + 12 + size);
  if (size > 0) std::memcpy(out.data() + at + 8, data, size);
  FrameChunk(out.data() + at, type, size);
}

// One band of the picture, deflated.
struct PngBand {
  std::vector<std::uint8_t> chunk;  // a whole IDAT chunk
  uLong adler = 1;             // of the band's filtered bytes
  std::size_t filteredBytes = 0;
  std::string error;
};

// Row `fileRow` (top row first) as the file's bytes.
void PngRowBytes(std::span<const Color32> pixels, int width, int height, int fileRow, bool rgb, std::uint8_t* out) {
  const Color32* src = pixels.data() + static_cast<std::size_t>(height - 1 - fileRow) * static_cast<std::size_t>(width);
  if (!rgb) {
    std::memcpy(out, src, static_cast<std::size_t>(width) * 4);
    return;
  }
  for (int x = 0; x < width; ++x, out += 3) {
    out[0] = src[x].r;
    out[1] = src[x].g;
    out[2] = src[x].b;
  }
}

void PaethRow(const std::uint8_t* row, const std::uint8_t* up, std::size_t size, int bpp, std::uint8_t* out) {
  out[0] = 4;  // the filter type
  ++out;
  for (std::size_t i = 0; i < size; ++i) {
    const int a = i >= static_cast<std::size_t>(bpp) ? row[i - static_cast<std::size_t>(bpp)] : 0;
    const int b = up ? up[i] : 0;
    const int c = up && i >= static_cast<std::size_t>(bpp) ? up[i - static_cast<std::size_t>(bpp)] : 0;
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    const int predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    out[i] = static_cast<std::uint8_t>(row[i] - predictor);
  }
}

void DeflateBand(std::span<const Color32> pixels, int width, int height, bool rgb, int firstRow, int endRow, bool last,
                 PngBand& band) {
  const int bpp = rgb ? 3 : 4;
  const std::size_t rowSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(bpp);
  std::vector<std::uint8_t> up(rowSize), row(rowSize), filtered(rowSize + 1);
  z_stream z{};
  if (deflateInit2(&z, kPngLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    band.error = "out of memory";
    return;
  }
  const std::size_t rawBytes = (rowSize + 1) * static_cast<std::size_t>(endRow - firstRow);
  band.chunk.resize(8 + deflateBound(&z, static_cast<uLong>(rawBytes)) + 16);
  z.next_out = band.chunk.data() + 8;
  z.avail_out = static_cast<uInt>(band.chunk.size() - 12);
  if (firstRow > 0) PngRowBytes(pixels, width, height, firstRow - 1, rgb, up.data());
  for (int y = firstRow; y < endRow; ++y) {
    PngRowBytes(pixels, width, height, y, rgb, row.data());
    PaethRow(row.data(), y > 0 ? up.data() : nullptr, rowSize, bpp, filtered.data());
    band.adler = ::adler32(band.adler, filtered.data(), static_cast<uInt>(filtered.size()));
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    const int flush = y + 1 < endRow ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
    const int rc = deflate(&z, flush);
    if ((rc != Z_OK && rc != Z_STREAM_END) || z.avail_in != 0) {
      band.error = "deflate failed";
      deflateEnd(&z);
      return;
    }
    std::swap(up, row);
  }
  band.filteredBytes = rawBytes;
  const std::size_t size = z.total_out;
  deflateEnd(&z);
  band.chunk.resize(8 + size + 4);
  FrameChunk(band.chunk.data(), "IDAT", size);
}

}  // namespace

std::vector<std::uint8_t> ImageCodec::EncodePng(std::span<const Color32> pixels, int width, int height,
                                                PngChannels channels, std::string* error) {
  Require(width > 0 && height > 0, "EncodePng needs a size of at least 1 x 1");
  Require(pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
          "EncodePng: pixel count does not match width x height");
  const bool rgb = channels == PngChannels::Rgb;
  if (static_cast<std::uint64_t>(width) * (rgb ? 3 : 4) + 1 > 0x7fffffffu) {
    if (error) *error = "PNG encode failed: rows too wide";
    return {};
  }
  const int bands = std::clamp(height / kPngRowsPerBand, 1, kPngMaxBands);
  std::vector<PngBand> done(static_cast<std::size_t>(bands));
  ParallelBands::Run(bands, [&](int b) {
    DeflateBand(pixels, width, height, rgb, height * b / bands, height * (b + 1) / bands, b + 1 == bands,
                done[static_cast<std::size_t>(b)]);
  });
  uLong adler = 1;
  std::size_t total = 64;
  for (const PngBand& band : done) {
    if (!band.error.empty()) {
      if (error) *error = "PNG encode failed: " + band.error;
      return {};
    }
    adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.filteredBytes));
    total += band.chunk.size();
  }
  std::vector<std::uint8_t> out;
  out.reserve(total);
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.insert(out.end(), kSignature, kSignature + 8);
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, static_cast<std::uint8_t>(rgb ? 2 : 6), 0, 0, 0});  // 8 bits, RGB or RGBA
  PutChunk(out, "IHDR", header.data(), header.size());
  static const std::uint8_t kZlibHeader[2] = {0x78, 0x5e};  // deflate, 32 KB window, a fast level
  PutChunk(out, "IDAT", kZlibHeader, 2);
  for (const PngBand& band : done) out.insert(out.end(), band.chunk.begin(), band.chunk.end());
  std::vector<std::uint8_t> trailer;
  PutBigEndian(trailer, static_cast<std::uint32_t>(adler));
  PutChunk(out, "IDAT", trailer.data(), trailer.size());
  PutChunk(out, "IEND", nullptr, 0);
  return out;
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
