// FileUtil: small file and address helpers every layer shares.
//
// All plain POSIX / std::filesystem work on the calling thread; nothing keeps state
// except an atomic counter that keeps temporary names unique within the process.
#pragma once

#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// Makes the file at `target` hold exactly `bytes`, or leaves it as it was: the bytes go
// to a temporary file in the same folder (usual file mode), which is flushed to disk and
// renamed over the target, and the folder is flushed too. The folder must exist. Returns
// the error of the step that failed (the temporary file is removed then), or none. A stop
// requested through `stop` (checked between blocks of 1 MiB) ends it the same way, with
// std::errc::operation_canceled. Safe on any thread.
std::error_code WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                    std::stop_token stop = {});

// "%XX" becomes the byte XX; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

// "file://" + the absolute path, every byte but letters, digits, "-._~/" percent-encoded
// (so spaces and '#' in a folder name survive a web request).
std::string FileUrl(std::string_view absolutePath);

}  // namespace engine
