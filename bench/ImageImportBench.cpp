// Photo import and share-picture costs: a 12-megapixel camera JPEG decoded at a reduced
// scale and brought down to the three photo sizes, and a 1920 x 1080 PNG encoding.
// Run by hand: build/bench/ImageImportBench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace {

using engine::Color32;
using engine::ImageCodec;
using engine::Texture2D;
using engine::TextureScale;

// Photo-like content: smooth gradients, hard edges and sensor noise, so the entropy
// decoder works about as hard as on a real camera picture.
std::vector<Color32> PhotoLike(int w, int h) {
  std::vector<Color32> px(static_cast<std::size_t>(w) * h);
  std::mt19937 rng(1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int n = static_cast<int>(rng() % 24);
      px[static_cast<std::size_t>(y) * w + x] = Color32(
          static_cast<std::uint8_t>((x * 255 / w + n) & 255), static_cast<std::uint8_t>((y * 255 / h + n) & 255),
          static_cast<std::uint8_t>(((x + y) / 30 % 2 ? 200 : 50) + n / 2), 255);
    }
  return px;
}

const std::vector<std::uint8_t>& CameraJpeg() {
  static const std::vector<std::uint8_t> jpeg = ImageCodec::EncodeJpeg(PhotoLike(4000, 3000), 4000, 3000, 90);
  return jpeg;
}

// Largest side limited to maxSize, height tested first (as the photo strip does).
void ClampResize(Texture2D& t, int maxSize) {
  const int w = t.width(), h = t.height();
  if (h > maxSize) {
    TextureScale::Bilinear(t, static_cast<int>(static_cast<float>(maxSize) / h * w), maxSize);
  } else if (w > maxSize) {
    TextureScale::Bilinear(t, maxSize, static_cast<int>(static_cast<float>(maxSize) / w * h));
  }
}

void CropCentreSquare(Texture2D& t) {
  const int side = std::min(t.width(), t.height());
  auto block = t.GetPixels32((t.width() - side) / 2, (t.height() - side) / 2, side, side);
  t.Reinitialize(side, side);
  t.SetPixels32(block);
}

void BM_DecodeFull(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ImageCodec::Decode(CameraJpeg()));
}
BENCHMARK(BM_DecodeFull)->Unit(benchmark::kMillisecond);

void BM_DecodeScaledToCover1365x1024(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ImageCodec::Decode(CameraJpeg(), {1365, 1024}));
}
BENCHMARK(BM_DecodeScaledToCover1365x1024)->Unit(benchmark::kMillisecond);

void BM_Bilinear2000x1500To1365x1024(benchmark::State& state) {
  const auto src = PhotoLike(2000, 1500);
  std::vector<Color32> dst(1365 * 1024);
  for (auto _ : state) {
    TextureScale::Bilinear(src, 2000, 1500, dst, 1365, 1024);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_Bilinear2000x1500To1365x1024)->Unit(benchmark::kMillisecond);

// The whole import: scaled decode, BIG / SMALL / ICON resizes and crops, three JPEGs at 75.
void BM_PhotoImport12MP(benchmark::State& state) {
  for (auto _ : state) {
    Texture2D t(1, 1);
    if (!t.LoadImage(CameraJpeg(), {1365, 1024})) state.SkipWithError("decode failed");
    ClampResize(t, 1024);
    benchmark::DoNotOptimize(t.EncodeToJPG(75));
    if (t.width() > t.height()) CropCentreSquare(t);
    ClampResize(t, 512);
    benchmark::DoNotOptimize(t.EncodeToJPG(75));
    if (t.height() > t.width()) CropCentreSquare(t);
    ClampResize(t, 64);
    benchmark::DoNotOptimize(t.EncodeToJPG(75));
  }
}
BENCHMARK(BM_PhotoImport12MP)->Unit(benchmark::kMillisecond);

// Map-like content: flat coloured areas with thin borders, as the share picture has.
std::vector<Color32> MapLike(int w, int h) {
  std::vector<Color32> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int c = ((x / 97) * 7 + (y / 61) * 13) % 5;
      const bool border = (x * x + y * 3) % 1013 < 4;
      px[static_cast<std::size_t>(y) * w + x] =
          border ? Color32(30, 30, 30, 255)
                 : Color32(static_cast<std::uint8_t>(40 + c * 40), static_cast<std::uint8_t>(120 + c * 20),
                           static_cast<std::uint8_t>(200 - c * 30), 255);
    }
  return px;
}

void BM_EncodePng1920x1080(benchmark::State& state) {
  const auto px = MapLike(1920, 1080);
  for (auto _ : state) benchmark::DoNotOptimize(ImageCodec::EncodePng(px, 1920, 1080));
}
BENCHMARK(BM_EncodePng1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
