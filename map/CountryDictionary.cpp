/*
 * Turns the catalogue's JSON text into a list of keys with fresh records. Failures of the whole
 * resource return an empty list, while a bad entry costs only itself, so callers get whatever
 * could be read.
 */
#include "map/CountryDictionary.h"

#include <unordered_set>

#include "engine/format/JsonNode.h"
#include "engine/base/Log.h"
#include "engine/storage/Resources.h"

namespace GLD {

namespace {

const char* kLogPrefix = "CountryDictionary: ";

}  // namespace

std::vector<CountryDictionary> CountryDictionary::LoadCatalogue(std::string_view resourcePath) {
  std::vector<CountryDictionary> catalogue;
  const std::string where = "the catalogue \"" + std::string(resourcePath) + "\"";
  auto asset = engine::Resources::LoadText(resourcePath);
  if (!asset) {
    engine::Debug::LogError(kLogPrefix + where + " is missing");
    return catalogue;
  }
  std::string error;
  const engine::JsonNode root = engine::JsonNode::Parse(asset->Text(), &error);
  if (root.IsMissing()) {
    engine::Debug::LogError(kLogPrefix + where + " is not JSON: " + error);
    return catalogue;
  }
  const engine::JsonNode entries = root["countries"];
  if (!entries.IsArray()) {
    engine::Debug::LogError(kLogPrefix + where + " has no \"countries\" array");
    return catalogue;
  }
  std::unordered_set<std::string> seen;
  catalogue.reserve(entries.Count());
  // The index counts left-out entries too, so the number logged is the zero-based position in the
  // file, not in the result.
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    const engine::JsonNode entry = entries[i];
    const engine::JsonNode keyNode = entry["key"];
    if (!keyNode.IsString() || keyNode.Value().empty()) {
      engine::Debug::LogError(kLogPrefix + where + ": entry " + std::to_string(i) + " has no key; left out");
      continue;
    }
    std::string key = keyNode.Value();
    // The first entry with a key wins: of two "AF" entries the second is dropped, whatever its
    // flag. The set takes a copy because the key is still needed below.
    if (!seen.insert(key).second) {
      engine::Debug::LogError(kLogPrefix + where + ": the key " + key + " is repeated; left out");
      continue;
    }
    auto data = std::make_shared<CountryData>(key);
    if (const engine::JsonNode flag = entry["flag"]; flag.IsString() && !flag.Value().empty())
      data->flagFile = flag.Value();  // decoded when first shown
    else
      engine::Debug::LogWarning(kLogPrefix + where + ": " + key + " has no flag");
    // The key is moved last, after the record and the log lines have used it.
    catalogue.push_back({std::move(key), std::move(data)});
  }
  return catalogue;
}

}  // namespace GLD
