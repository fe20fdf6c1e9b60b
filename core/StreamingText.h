// StreamingText: a whole text file of the streaming-assets folder, on both of its roads.
//
// Where the folder's path is an address (a packed archive, engine/storage/StreamingAssets.h)
// the file is fetched with a blocking web request without a time limit, so the frame waits
// until it is read; otherwise it is read from disk. A failure answers nullopt; a failed
// request logs one error line naming the file and the reason (a plain read logs its own).
// Main thread only.
#pragma once

#include <optional>
#include <string>

namespace QBUtils {

std::optional<std::string> ReadStreamingText(const std::string& fileName);

}  // namespace QBUtils
