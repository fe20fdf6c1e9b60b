// DataFolder: the app's own data folder (the persistent data path), where the app keeps
// files that outlive a run: the preferences database, photos, the log file.
//
// - Every name is relative to the folder and must stay inside it: absolute names, any
//   ".." segment, NUL, a trailing '/', and names that resolve outside through a
//   symbolic link (a dangling last link included) are refused with an error line, and
//   the call fails (false / nullopt). Sub-folders are allowed when they exist; none is
//   made for a name. A backslash is an ordinary file-name character.
// - Write is atomic: the bytes go to a temporary file in the same folder, are flushed
//   to the disk (fsync), then renamed over the name. A crash leaves the old file or the
//   new one, never a mix.
// - Failures other than a refused name (I/O errors, a folder where a file is expected)
//   log one error line. A missing file is no error: Read answers nullopt, Exists and
//   Delete false, silently.
// - Every call before SetRoot fails with an error line.
// - Main thread only. Statics::ResetAll() forgets the root (the files stay).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFolder {
 public:
  // --- Folder ---
  // Makes the folder (with its parents) when missing and uses it; false (logged) when it
  // cannot be made. The stored path is absolute, with links resolved.
  static bool SetRoot(const std::string& dir);
  static const std::string& Path();  // "" before SetRoot

  // --- Files ---
  static bool Write(std::string_view name, std::span<const std::uint8_t> bytes);  // atomic replace
  static bool Write(std::string_view name, std::string_view bytes);               // atomic replace
  static std::optional<std::vector<std::uint8_t>> Read(std::string_view name);  // nullopt when missing
  static bool Exists(std::string_view name);  // a file (not a folder) is there
  // Renames `from` to `to`; fails (logged) when `from` is missing or `to` exists.
  static bool Move(std::string_view from, std::string_view to);
  // Removes the file; false when there was none (silent) or it cannot go (logged).
  static bool Delete(std::string_view name);
  // The absolute path of `name` inside the folder, or nullopt when refused.
  static std::optional<std::string> Resolve(std::string_view name);
};

}  // namespace engine
