// StreamingAssets: the folder of files shipped with the app as they are
// ("<assets>/StreamingAssets/" by default), read whole at run time.
//
// Two modes, as on the devices the app was made for:
// - plain (default): Path() is a folder on disk and ReadAllText reads its files.
// - packed: the folder sits inside the app package and is reachable only by address.
//   Path() is then that address ("file://" + the percent-encoded absolute folder), so a
//   caller that joins Path() with a file name and sees "://" knows to send a web request
//   (the web-request layer serves file:// addresses with a frame of latency).
//   ReadAllText refuses in this mode with an error line.
// Url(fileName) is the file:// address of a file in either mode.
//
// File names are relative to the folder; a name that tries to leave it (absolute, "..",
// backslash, NUL) is refused with an error line.
// Main thread only. Statics::ResetAll() puts the default root and plain mode back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class StreamingAssets {
 public:
  // --- Folder ---
  static void SetRoot(const std::string& dir);  // made absolute at once
  // The folder in plain mode; its file:// address in packed mode. No trailing '/'.
  static std::string Path();

  // --- Mode ---
  static void SetPacked(bool packed);
  static bool IsPacked();

  // --- Access ---
  // "file://" + the percent-encoded absolute path of fileName; "" when refused.
  static std::string Url(std::string_view fileName);
  // The file's text (a UTF-8 byte-order mark dropped), or nullopt when it is missing,
  // unreadable (logged), refused (logged) or the folder is packed (logged).
  static std::optional<std::string> ReadAllText(std::string_view fileName);
};

}  // namespace engine
