// glportrait: draws the example phone photo examples/gallery/portrait.jpg, a small
// picture stored the way a phone held upright stores it: the pixels lying on their side
// (a quarter turn anticlockwise) and an EXIF orientation of 6 ("turn a quarter clockwise
// to show"). Upright it is a portrait: sky and sun at the top, a house and a tree on green
// ground at the bottom, so a thumbnail shown on its side is plain to see. Run by hand;
// the output is committed.
//
//   glportrait OUT_FILE
//
// The drawing is fixed, so the same build gives the same bytes. Exit status 0 when the
// file was written, 1 with one line on standard error otherwise.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/JpegMarkers.h"

namespace {

using engine::Color32;

constexpr int kWidth = 360, kHeight = 480;  // upright

// The upright picture, top row first.
std::vector<Color32> Draw() {
  std::vector<Color32> px(static_cast<size_t>(kWidth) * kHeight);
  auto inside = [](double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) <= r; };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double t = static_cast<double>(y) / kHeight;
      Color32 c(static_cast<std::uint8_t>(90 + 100 * t), static_cast<std::uint8_t>(160 + 60 * t), 235, 255);  // sky
      if (inside(x, y, 120, 80, 42)) c = Color32(255, 214, 60, 255);                                        // sun
      if (y >= 330) c = Color32(70, 150, 60, 255);                                                           // ground
      if (x >= 150 && x < 300 && y >= 250 && y < 345) c = Color32(236, 224, 200, 255);                     // wall
      if (y >= 180 && y < 250 && std::abs(x - 225) <= (y - 180) * 95 / 70) c = Color32(190, 50, 40, 255);  // roof
      if (x >= 205 && x < 245 && y >= 290 && y < 345) c = Color32(110, 70, 40, 255);                       // door
      if (x >= 66 && x < 84 && y >= 250 && y < 350) c = Color32(120, 80, 45, 255);                         // trunk
      if (inside(x, y, 75, 220, 48)) c = Color32(40, 110, 45, 255);                                          // crown
      px[static_cast<size_t>(y) * kWidth + x] = c;
    }
  }
  return px;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glportrait OUT_FILE\n");
    return 1;
  }
  const std::vector<Color32> upright = Draw();
  // Stored on its side: the upright picture's right column becomes the top row; bottom
  // row first in memory, as the codec takes it.
  const int sw = kHeight, sh = kWidth;
  std::vector<Color32> stored(upright.size());
  for (int row = 0; row < sh; ++row) {      // memory row, bottom first
    const int sy = sh - 1 - row;            // stored row from the top
    for (int sx = 0; sx < sw; ++sx)          // stored (sx, sy) shows at upright (sh - 1 - sy, sx)
      stored[static_cast<size_t>(row) * sw + sx] = upright[static_cast<size_t>(sx) * kWidth + (kWidth - 1 - sy)];
  }
  std::string error;
  const auto jpeg = engine::ImageCodec::EncodeJpeg(stored, sw, sh, 85, &error);
  if (jpeg.empty()) {
    std::fprintf(stderr, "glportrait: %s\n", error.c_str());
    return 1;
  }
  const auto tagged = engine::WithExifOrientation(jpeg, 6);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(tagged.data()), static_cast<std::streamsize>(tagged.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "glportrait: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
