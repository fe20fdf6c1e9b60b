#include "engine/render/JpegMarkers.h"

#include <cstring>

namespace engine {

namespace {

constexpr std::uint8_t kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kApp1 = 0xE1, kApp14 = 0xEE;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr char kExifId[] = "Exif\0";  // "Exif" and two zero bytes: the literal's terminator is the second

bool StartsWith(std::span<const std::uint8_t> bytes, const char* text, std::size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), text, n) == 0;
}

// Reads numbers of a TIFF block in its own byte order; every read is checked by the caller.
struct TiffReader {
  std::span<const std::uint8_t> bytes;
  bool littleEndian = true;
  std::uint32_t U16(std::size_t at) const {
    return littleEndian ? bytes[at] | (bytes[at + 1] << 8) : (bytes[at] << 8) | bytes[at + 1];
  }
  std::uint32_t U32(std::size_t at) const {
    const std::uint32_t a = U16(at), b = U16(at + 2);
    return littleEndian ? a | (b << 16) : (a << 16) | b;
  }
};

}  // namespace

bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

int ReadExifOrientation(std::span<const std::uint8_t> payload) {
  if (!StartsWith(payload, kExifId, sizeof kExifId)) return 1;
  TiffReader tiff{payload.subspan(sizeof kExifId)};
  if (tiff.bytes.size() < 8) return 1;
  if (StartsWith(tiff.bytes, "MM", 2))
    tiff.littleEndian = false;
  else if (!StartsWith(tiff.bytes, "II", 2))
    return 1;
  if (tiff.U16(2) != 42) return 1;
  // In 64 bits: an offset near 4 GB must not wrap around into the block.
  const std::uint64_t size = tiff.bytes.size();
  const std::uint64_t directory = tiff.U32(4);
  if (directory + 2 > size) return 1;
  const std::uint32_t entries = tiff.U16(static_cast<std::size_t>(directory));
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint64_t entry = directory + 2 + 12ull * i;
    if (entry + 12 > size) return 1;
    const auto at = static_cast<std::size_t>(entry);
    if (tiff.U16(at) != kOrientationTag) continue;
    if (tiff.U16(at + 2) != kTypeShort || tiff.U32(at + 4) != 1) return 1;
    const std::uint32_t value = tiff.U16(at + 8);  // a short sits at the start of the value field
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

JpegMarkerFacts ReadJpegMarkers(std::span<const std::uint8_t> bytes) {
  JpegMarkerFacts facts;
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != kSoi) return facts;
  bool orientationSeen = false;
  std::size_t pos = 2;
  while (pos < bytes.size()) {
    if (bytes[pos] != 0xFF) break;  // not at a marker: the header is corrupt
    std::size_t at = pos + 1;
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;  // fill bytes
    if (at >= bytes.size()) break;
    const std::uint8_t marker = bytes[at];
    pos = at + 1;
    if (marker == kSos || marker == kEoi || marker == 0x00) break;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length follows
    if (pos + 2 > bytes.size()) break;
    const std::size_t length = (bytes[pos] << 8) | bytes[pos + 1];
    if (length < 2 || pos + length > bytes.size()) break;
    const std::span<const std::uint8_t> payload = bytes.subspan(pos + 2, length - 2);
    if (marker == kApp1 && !orientationSeen && StartsWith(payload, kExifId, sizeof kExifId)) {
      facts.orientation = ReadExifOrientation(payload);
      orientationSeen = true;
    } else if (marker == kApp14 && StartsWith(payload, "Adobe", 5)) {
      facts.adobe = true;
    }
    pos += length;
  }
  return facts;
}

std::vector<std::uint8_t> WithExifOrientation(std::span<const std::uint8_t> jpeg, int orientation, bool bigEndian) {
  std::vector<std::uint8_t> out(jpeg.begin(), jpeg.end());
  if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != kSoi) return out;
  std::vector<std::uint8_t> app1 = {0xFF, kApp1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  auto u16 = [&](std::uint32_t v) {
    if (bigEndian) {
      app1.push_back(static_cast<std::uint8_t>(v >> 8));
      app1.push_back(static_cast<std::uint8_t>(v));
    } else {
      app1.push_back(static_cast<std::uint8_t>(v));
      app1.push_back(static_cast<std::uint8_t>(v >> 8));
    }
  };
  auto u32 = [&](std::uint32_t v) {
    if (bigEndian) {
      u16(v >> 16);
      u16(v & 0xFFFF);
    } else {
      u16(v & 0xFFFF);
      u16(v >> 16);
    }
  };
  app1.push_back(bigEndian ? 'M' : 'I');
  app1.push_back(bigEndian ? 'M' : 'I');
  u16(42);
  u32(8);  // the first directory follows the 8-byte TIFF header
  u16(1);  // one entry
  u16(kOrientationTag);
  u16(kTypeShort);
  u32(1);
  u16(static_cast<std::uint32_t>(orientation) & 0xFFFF);
  u16(0);  // the rest of the 4-byte value field
  u32(0);  // no next directory
  const std::size_t length = app1.size() - 2;
  app1[2] = static_cast<std::uint8_t>(length >> 8);
  app1[3] = static_cast<std::uint8_t>(length);
  out.insert(out.begin() + 2, app1.begin(), app1.end());
  return out;
}

}  // namespace engine
