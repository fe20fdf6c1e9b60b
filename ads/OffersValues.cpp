/*
 * Reads typed values out of the stored offers configuration. StoredConfiguration parses the saved
 * text, StoredSection descends through it with Member, and Member relies on Present to check the
 * kind and to warn through Warn. NumberOf, SwitchOf and CountOf stand apart: they convert a node
 * without logging and answer nullopt when it does not fit, leaving the fallback to the caller.
 */
#include "ads/OffersValues.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "core/HVBconfigsHandler.h"
#include "engine/base/AsciiText.h"
#include "engine/base/Log.h"
#include "engine/storage/Prefs.h"

namespace GameDev::InterstitialManager::OffersValues {

namespace {
constexpr std::size_t kShownValueBytes = 200;

// Takes the expected kind, not the one found: an array where an object is needed is reported as
// "не объект".
std::string KindWord(engine::JsonKind kind) {
  switch (kind) {
    case engine::JsonKind::Object: return "не объект";
    case engine::JsonKind::Array: return "не массив";
    case engine::JsonKind::String: return "не текст";
    case engine::JsonKind::Number: return "не число";
    case engine::JsonKind::Bool: return "не логическое значение";
    default: return "не того вида";
  }
}
}  // namespace

void Warn(const std::string& path, const engine::JsonNode& value, const std::string& problem, const std::string& instead) {
  engine::Debug::LogWarning(path + " = " + engine::Debug::Excerpt(value.ToString(), kShownValueBytes) + ": " + problem + "; " +
                            instead);
}

bool Present(const engine::JsonNode& node, engine::JsonKind kind, const std::string& path, const std::string& instead) {
  if (node.IsNull()) return false;
  if (node.Kind() == kind) return true;
  Warn(path, node, KindWord(kind), instead);
  return false;
}

engine::JsonNode Member(const engine::JsonNode& parent, const std::string& name, engine::JsonKind kind,
                        const std::string& path, const std::string& instead) {
  const engine::JsonNode node = parent[name];
  return Present(node, kind, path, instead) ? node : engine::JsonNode();
}

engine::JsonNode StoredSection(const std::string& section, const std::string& instead, std::string& path) {
  engine::JsonNode node = StoredConfiguration();
  path.clear();
  for (const std::string& name : {std::string("offers"), std::string("config"), section}) {
    // Extended before the lookup, so a warning names the level that failed. The path grows from
    // "offers" to "offers/config" to "offers/config/<section>", and after an early return it stops
    // at the level that was missing.
    path += (path.empty() ? "" : "/") + name;
    node = Member(node, name, engine::JsonKind::Object, path, instead);
    if (node.IsMissing()) return {};
  }
  return node;
}

std::optional<double> NumberOf(const engine::JsonNode& node) {
  if (node.IsNumber()) return node.AsDouble();
  if (node.IsString()) {
    const engine::JsonNode read = engine::JsonNode::Parse(node.Value());
    if (read.IsNumber()) return read.AsDouble();
  }
  return std::nullopt;
}

std::optional<bool> SwitchOf(const engine::JsonNode& node) {
  if (node.IsBool()) return node.AsBool();
  if (node.IsString()) {
    // After lowering, the match is exact: "TRUE" gives true, while "1" or "yes" gives nullopt,
    // which a caller can tell from false.
    const std::string text = engine::AsciiLower(node.Value());
    if (text == "true") return true;
    if (text == "false") return false;
  }
  return std::nullopt;
}

std::optional<int> CountOf(const engine::JsonNode& node) {
  const std::optional<double> number = NumberOf(node);
  // The range is tested before the cast, since converting a double outside int's range is
  // undefined. 30.0 passes as 30; 2.5, -1 and 2147483648 are refused, and so is NaN, because it
  // never equals its own floor.
  if (!number || *number < 0 || *number > INT_MAX || std::floor(*number) != *number) return std::nullopt;
  return static_cast<int>(*number);
}

engine::JsonNode StoredConfiguration(std::string* error) {
  // Cleared up front so that the early return for an absent configuration cannot leave an older
  // message behind.
  if (error) error->clear();
  const std::string stored = engine::Prefs::GetString(HVBconfigsHandler::STORAGE_KEY, "");
  if (stored.empty()) return {};
  return engine::JsonNode::Parse(stored, error);
}

}  // namespace GameDev::InterstitialManager::OffersValues
