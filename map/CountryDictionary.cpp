#include "map/CountryDictionary.h"

#include <unordered_set>

#include "engine/render/ImageCodec.h"
#include "engine/format/JsonNode.h"
#include "engine/base/Log.h"
#include "engine/storage/Resources.h"
#include "engine/render/Texture.h"

namespace GLD {

namespace {

const char* kLogPrefix = "CountryDictionary: ";

// A Resources path names an asset without its extension ("flags/AF.png" is "flags/AF").
std::string AssetPathOf(const std::string& file) {
  const auto slash = file.rfind('/');
  const auto dot = file.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return file.substr(0, dot);
  return file;
}

std::shared_ptr<engine::Sprite> LoadFlag(const std::string& key, const std::string& file) {
  auto asset = engine::Resources::LoadText(AssetPathOf(file));
  if (!asset) {
    engine::Debug::LogWarning(std::string(kLogPrefix) + "no flag \"" + file + "\" for " + key);
    return nullptr;
  }
  engine::DecodedImage image = engine::ImageCodec::Decode(asset->Bytes());
  if (!image.ok()) {
    engine::Debug::LogWarning(std::string(kLogPrefix) + "the flag \"" + file + "\" of " + key + " cannot be read: " +
                              image.error);
    return nullptr;
  }
  auto texture = std::make_shared<engine::Texture2D>(image.width, image.height);
  texture->SetPixels32(image.pixels);
  texture->Apply();
  const auto w = static_cast<float>(texture->width());
  const auto h = static_cast<float>(texture->height());
  return engine::Sprite::Create(texture, engine::Rect(0, 0, w, h), engine::Vector2(0.5f, 0.5f));
}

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
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    const engine::JsonNode entry = entries[i];
    const engine::JsonNode keyNode = entry["key"];
    if (!keyNode.IsString() || keyNode.Value().empty()) {
      engine::Debug::LogError(kLogPrefix + where + ": entry " + std::to_string(i) + " has no key; left out");
      continue;
    }
    std::string key = keyNode.Value();
    if (!seen.insert(key).second) {
      engine::Debug::LogError(kLogPrefix + where + ": the key " + key + " is repeated; left out");
      continue;
    }
    auto data = std::make_shared<CountryData>(key);
    if (const engine::JsonNode flag = entry["flag"]; flag.IsString() && !flag.Value().empty())
      data->sprite = LoadFlag(key, flag.Value());
    else
      engine::Debug::LogWarning(kLogPrefix + where + ": " + key + " has no flag");
    catalogue.push_back({std::move(key), std::move(data)});
  }
  return catalogue;
}

}  // namespace GLD
