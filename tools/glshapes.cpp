// glshapes: writes the packed form of the map's shapes beside their text, from the same
// content (map/MapShapes.h): the rings and flags as binary numbers and the border lines
// found over the whole map, so the app's start reads them instead of parsing 3 MB of JSON
// and finding every border again. Run by hand after the shapes step of generate-data.js;
// the data tests (tests/app/DataCheckTest.cpp) and tools/check-data.js fail while the
// packed file does not match the text.
//
//   glshapes [SHAPES_JSON [OUT]]   (default: assets/Resources/map/shapes.json and
//                                   shapes-packed.bin beside it)
//
// The same text gives the same bytes. Exit status 0 when the file was written, 1 with a
// line on standard error otherwise.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "map/MapShapes.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path in = argc > 1 ? fs::path(argv[1]) : fs::path(GL_ASSETS_DIR) / "Resources/map/shapes.json";
  const fs::path out = argc > 2 ? fs::path(argv[2]) : in.parent_path() / "shapes-packed.bin";
  std::ifstream file(in, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) {
    std::fprintf(stderr, "glshapes: cannot read %s\n", in.string().c_str());
    return 1;
  }
  auto shapes = GLD::MapShapes::Parse(text, in.string());
  if (!shapes) {
    std::fprintf(stderr, "glshapes: %s is not the shapes format (see the log line above)\n", in.string().c_str());
    return 1;
  }
  const std::string packed = shapes->Pack(static_cast<std::uint32_t>(text.size()), GLD::MapShapes::SourceHash(text));
  std::ofstream o(out, std::ios::binary | std::ios::trunc);
  o.write(packed.data(), static_cast<std::streamsize>(packed.size()));
  o.close();
  if (!o) {
    std::fprintf(stderr, "glshapes: cannot write %s\n", out.string().c_str());
    return 1;
  }
  std::printf("glshapes: %s, %zu countries, %zu bytes\n", out.string().c_str(), shapes->countries.size(), packed.size());
  return 0;
}
