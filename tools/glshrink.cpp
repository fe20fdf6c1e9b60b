// glshrink: makes a PNG picture smaller by a whole factor, each pixel of the result the
// average of a factor x factor block (the screens of docs/screens/ are shrunk so, to keep
// the repository light). What does not fill a whole block at the right and top edges is
// dropped. Written as an opaque RGB PNG.
//
//   glshrink IN.png OUT.png FACTOR
//
// Exit status 0 when the file was written, 1 with one line on standard error otherwise.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/ImageCodec.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: glshrink IN.png OUT.png FACTOR\n");
    return 1;
  }
  const int factor = std::atoi(argv[3]);
  if (factor < 1) {
    std::fprintf(stderr, "glshrink: the factor must be a whole number from 1, not '%s'\n", argv[3]);
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const engine::DecodedImage image = engine::ImageCodec::Decode(bytes);
  if (!image.ok()) {
    std::fprintf(stderr, "glshrink: %s: %s\n", argv[1], image.error.c_str());
    return 1;
  }
  const int w = image.width / factor, h = image.height / factor;
  if (w < 1 || h < 1) {
    std::fprintf(stderr, "glshrink: %s is smaller than one block of %d\n", argv[1], factor);
    return 1;
  }
  std::vector<engine::Color32> out(static_cast<size_t>(w) * h);
  const int n = factor * factor;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const engine::Color32& p = image.pixels[static_cast<size_t>(y * factor + dy) * image.width + x * factor + dx];
          r += p.r;
          g += p.g;
          b += p.b;
        }
      out[static_cast<size_t>(y) * w + x] = {static_cast<std::uint8_t>((r + n / 2) / n),
                                             static_cast<std::uint8_t>((g + n / 2) / n),
                                             static_cast<std::uint8_t>((b + n / 2) / n), 255};
    }
  std::string error;
  const auto png = engine::ImageCodec::EncodePng(out, w, h, engine::PngChannels::Rgb, &error);
  if (png.empty()) {
    std::fprintf(stderr, "glshrink: %s\n", error.c_str());
    return 1;
  }
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "glshrink: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
