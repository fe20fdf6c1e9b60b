// ImageFiles: a picture file (a screenshot, a stored photo) read and decoded as the engine
// decodes one; an unreadable file gives the decoder's error.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "engine/render/ImageCodec.h"

namespace testsupport {

inline engine::DecodedImage DecodeImageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  return engine::ImageCodec::Decode(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace testsupport
