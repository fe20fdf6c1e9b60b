// CustomDataParser: any value of the stored "offers" configuration by a slash-separated path
// below offers/config ("offer_photos/interval" is offers/config/offer_photos/interval), for
// scene scripts; nothing in the app calls it.
//
// Parse(path): dataLinkArray becomes "offers", "config" and the path's parts split at every
// '/' (empty parts kept); the walk starts at the stored configuration (the missing node
// when it is absent or unreadable) and stops at the first missing or null member, where
// currentJson is left. GetElement() parses dataLink when nothing is held, then answers the
// JSON text of currentJson: a text with its quotes, an object or array as JSON, and "null"
// for a path that left the tree.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/format/JsonNode.h"
#include "engine/scene/Object.h"

namespace GameDev::InterstitialManager {

class CustomDataParser : public engine::Component {
 public:
  static constexpr const char* DEFAULT_STORAGE_CONFIGS = "default_storage_configs";
  static constexpr const char* PROVIDER = "offers";
  static constexpr const char* CONFIG = "config";

  std::string dataLink;
  std::vector<std::string> dataLinkArray;
  std::optional<engine::JsonNode> currentJson;  // none before the first parse

  void Parse(const std::string& dataPath);
  std::string GetElement();
};

}  // namespace GameDev::InterstitialManager
