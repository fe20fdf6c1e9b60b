// QBFiles: writes and deletes text files for the framework.
//
// A persistent singleton when placed in a scene (the first becomes Instance and survives
// scene loads; a later one destroys its own object when created), but its operations are
// static and need no instance. Lines go through its logger ("QBFiles: ").
//
// Create never leaves a half-written file: the text goes to a temporary file beside the
// target, which is then renamed over it, so a failed write keeps the old file whole.
// Failures reach the caller as std::filesystem::filesystem_error, with nothing logged.
// Main thread only.
#pragma once

#include <string>

#include "core/QBLogger.h"
#include "engine/scene/Object.h"

namespace QBUtils {

class QBFiles : public engine::Component {
 public:
  static inline engine::Ref<QBFiles> Instance;
  static inline const QBLogging::QBLogger qbLogger{"QBFiles: "};

  // Writes fileContent (UTF-8, no byte-order mark) to filePath + "/" + fileName, making
  // the folder when missing and replacing an existing file, then logs "Created file: " and
  // the full path. A fileName that is "." or "..", or holds "/", "\" or NUL, is refused as a
  // write error.
  static void Create(const std::string& filePath, const std::string& fileName, const std::string& fileContent);
  // Deletes an existing file and logs "<path> deleted successfully!"; a missing one logs
  // the warning "<path> not found!" and changes nothing. A failed delete reaches the caller.
  static void Delete(const std::string& path);

 protected:
  void OnCreated() override;
};

}  // namespace QBUtils
