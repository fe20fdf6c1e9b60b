/*
 * Encodes a frame's pixels as PNG in memory, then writes the bytes to the system's temporary
 * folder as the name plus .png, replacing an earlier file of that name.
 */
#include "VisualTestSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/render/ImageCodec.h"

namespace visualtest {

void SaveFramePng(const Frame& f, const std::string& name) {
  const auto bytes = ImageCodec::EncodePng(f.pixels, f.width, f.height);
  const auto path = std::filesystem::temp_directory_path() / (name + ".png");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace visualtest
