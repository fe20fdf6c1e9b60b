// PNG and JPEG decoding under the pixel limit: the header and the decode agree on the
// size, nothing above the limit is decoded, a failure leaves no pixels, and what decodes
// encodes and decodes again (PNG pixel for pixel, JPEG to the same size).
#include "engine/render/ImageCodec.h"
#include "fuzz/FuzzTarget.h"

namespace {

using engine::ImageCodec;
using engine::ImageDecodeOptions;
using engine::ImageFormat;

// Small enough that a hostile header cannot make one input slow, large enough for any seed.
constexpr std::uint64_t kLimit = 4'000'000;

void CheckDecode(fuzz::Bytes data, const ImageDecodeOptions& options) {
  const engine::ImageInfo info = ImageCodec::ReadInfo(data, options);
  const engine::DecodedImage image = ImageCodec::Decode(data, options);
  if (!image.ok()) {
    FUZZ_CHECK(image.pixels.empty() && image.width == 0 && image.height == 0, "a failed decode left pixels");
    return;
  }
  FUZZ_CHECK(info.ok(), "decoded an image whose header is refused: " + info.error);
  FUZZ_CHECK(image.width == info.decodedWidth && image.height == info.decodedHeight,
             "the header and the decode disagree on the size");
  FUZZ_CHECK(image.width > 0 && image.height > 0, "an empty image decoded");
  const std::uint64_t pixels = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
  FUZZ_CHECK(pixels <= kLimit, "decoded past the pixel limit");
  FUZZ_CHECK(image.pixels.size() == pixels, "the pixels are not width x height");
  if (info.format == ImageFormat::Jpeg) {
    for (const auto& p : image.pixels) FUZZ_CHECK(p.a == 255, "a JPEG pixel that is not opaque");
  }

  std::string error;
  const auto png = ImageCodec::EncodePng(image.pixels, image.width, image.height, engine::PngChannels::Rgba, &error);
  FUZZ_CHECK(!png.empty(), "a decoded image does not encode as PNG: " + error);
  const engine::DecodedImage again = ImageCodec::Decode(png);
  FUZZ_CHECK(again.ok() && again.width == image.width && again.height == image.height && again.pixels == image.pixels,
             "the PNG of a decoded image reads back otherwise");
  if (pixels <= 65536) {  // JPEG encoding is slow; small images tell as much
    const auto jpeg = ImageCodec::EncodeJpeg(image.pixels, image.width, image.height, 75, &error);
    FUZZ_CHECK(!jpeg.empty(), "a decoded image does not encode as JPEG: " + error);
    const engine::DecodedImage lossy = ImageCodec::Decode(jpeg);
    FUZZ_CHECK(lossy.ok() && lossy.width == image.width && lossy.height == image.height,
               "the JPEG of a decoded image reads back at another size");
  }
}

}  // namespace

GL_FUZZ_TARGET(ImageFuzz) {
  fuzz::QuietLog();
  ImageCodec::SetMaxDecodedPixels(kLimit);
  (void)ImageCodec::Sniff(data);
  CheckDecode(data, {});
  // JPEGs are also decoded scaled down; the chosen scale must agree with the header.
  const engine::ImageInfo full = ImageCodec::ReadInfo(data);
  if (full.ok() && full.format == ImageFormat::Jpeg) CheckDecode(data, {full.width / 3 + 1, full.height / 5 + 1});
}
