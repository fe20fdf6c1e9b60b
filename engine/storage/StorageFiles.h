// StorageFiles: internal helpers shared by the storage components (Resources,
// StreamingAssets, DataFolder). Not part of the engine's public surface: the app uses
// those components, never these helpers.
//
// Everything here is plain std::filesystem / POSIX work on the calling thread; nothing
// keeps state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage_detail {

// Rules for a path given relative to a store's root.
struct RelativePathRules {
  bool allowBackslash = false;  // '\' is refused where it would mean a separator elsewhere
  bool allowEmpty = false;      // "" (and "." / "a/..") names the root itself
};

// Checks a caller's relative path and returns it normalised ("a//./b" -> "a/b"), or
// nullopt with the reason in *why. Refused: NUL, absolute paths, any ".." segment, a
// backslash unless allowed, and an empty result unless allowed.
std::optional<std::string> NormalizeRelative(std::string_view path, RelativePathRules rules,
                                             std::string* why);

// Result of reading a whole file.
struct FileRead {
  enum class Status { Ok, Missing, Failed };
  Status status = Status::Failed;
  std::string data;   // the bytes, when Ok
  std::string error;  // what went wrong, when Failed
};

// Reads a regular file whole. A missing path is Missing; a folder or a read error is Failed.
FileRead ReadWholeFile(const std::filesystem::path& file);

// The text of a file's bytes: a leading UTF-8 byte-order mark is not part of the text.
std::string TextOfBytes(std::string bytes);

}  // namespace engine::storage_detail
