#include "core/StreamingText.h"

#include "engine/base/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/StreamingAssets.h"

namespace QBUtils {

std::optional<std::string> ReadStreamingText(const std::string& fileName) {
  const std::string path = engine::StreamingAssets::Path() + "/" + fileName;
  if (path.find("://") == std::string::npos) return engine::StreamingAssets::ReadAllText(fileName);
  auto request = engine::WebRequest::Get(path);
  request->SetTimeoutSeconds(0);
  request->SendBlocking();
  if (!request->Error().empty()) {
    engine::Debug::LogError("Не удалось прочитать " + fileName + ": " + request->Error());
    return std::nullopt;
  }
  return request->Text();
}

}  // namespace QBUtils
