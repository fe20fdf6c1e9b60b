// BundlePackage: the "package" file of a content bundle, its checksum and its writer.
//
// Layout (all numbers little-endian; tools/BundleFormat.md is the full description):
//   header   "GLBUNDLE" (8 bytes), format u32 = 1, entry count u32
//   table    per entry: kind u8 (0 data, 1 scene), path length u16, offset u64, size u64,
//            then the path's UTF-8 bytes
//   data     the entries' bytes; `offset` counts from the first byte of the file
// A scene entry is named "<folder>/<Name>.scene" and holds {"builder": "<name>"}: the name
// of a scene builder the app registered (a bundle carries data, never code).
//
// Read checks everything before anything is used, and never trusts a count or length to
// size an allocation: the count and path lengths against the bytes of the table, each
// entry's data inside the file after the table (offset + size without overflow), and the
// paths: relative, unique, valid UTF-8, no empty, "." or ".." segment, no "\" and no NUL.
// Every failure is one error text; a cut file says "truncated at byte N" (N = its length).
//
// Write makes the same layout from entries in the order given (the bundle tool sorts them
// by path, so a manifest always gives the same bytes). Pure functions; no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// IEEE CRC-32 (the zip/PNG one), continued from `crc` (0 to start).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

enum class BundleEntryKind : std::uint8_t { Data = 0, Scene = 1 };

// One entry to write.
struct BundleEntry {
  BundleEntryKind kind = BundleEntryKind::Data;
  std::string path;
  std::vector<std::uint8_t> bytes;
};

// One entry of a package that was read: where its bytes are.
struct BundleEntryInfo {
  BundleEntryKind kind = BundleEntryKind::Data;
  std::string path;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

class BundlePackage {
 public:
  static constexpr char kMagic[9] = "GLBUNDLE";
  static constexpr std::uint32_t kFormat = 1;
  static constexpr std::size_t kHeaderBytes = 16;      // magic, format, count
  static constexpr std::size_t kEntryFixedBytes = 19;  // kind, path length, offset, size
  static constexpr const char* kSceneSuffix = ".scene";

  // ---- Reading
  // The package when every check passes; else nullopt and the reason in *error.
  static std::optional<BundlePackage> Read(std::vector<std::uint8_t> bytes, std::string* error);
  const std::vector<BundleEntryInfo>& Entries() const { return entries_; }
  std::span<const std::uint8_t> Bytes(const BundleEntryInfo& entry) const;
  std::span<const std::uint8_t> FileBytes() const { return bytes_; }  // the whole package

  // ---- Writing
  // The package bytes; nullopt and the reason for a bad path, a duplicate, a scene entry
  // not named "<folder>/<Name>.scene", or a path longer than 65535 bytes.
  static std::optional<std::vector<std::uint8_t>> Write(const std::vector<BundleEntry>& entries, std::string* error);
  // The content of a scene entry: {"builder":"<name>"}.
  static std::vector<std::uint8_t> SceneEntryBytes(std::string_view builderName);
  // The bundle description the loader reads: {"size":N,"version":V,"checksum":C}.
  static std::string InfoJson(std::uint64_t size, int version, std::uint32_t checksum);

  // ---- Names
  // Whether a path may name an entry (see the banner); the reason in *why when not.
  static bool IsValidEntryPath(std::string_view path, std::string* why);
  // "<folder>/<Name>.scene" -> "Name"; "" when the path is not a scene path (a path
  // without a folder, "Name.scene", is not one).
  static std::string SceneNameOf(std::string_view path);

 private:
  std::vector<std::uint8_t> bytes_;
  std::vector<BundleEntryInfo> entries_;
};

}  // namespace engine
