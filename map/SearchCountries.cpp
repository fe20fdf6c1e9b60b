#include "map/SearchCountries.h"

#include <algorithm>
#include <unordered_set>

#include "engine/format/JsonNode.h"
#include "engine/base/UnicodeText.h"
#include "map/DataBase.h"

namespace GLD::Search {

namespace {

constexpr size_t kLinesPerCountry = 7;

// Lines at every "\n" and every "\r", views into `text`.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 16 + 1);
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The key of a key line: after its first double quote, up to the next one, which must lie
// within the three characters after the first. Empty when there is none.
std::string_view KeyOf(std::string_view line) {
  const size_t open = line.find('"');
  if (open == std::string_view::npos) return {};
  const std::string_view window = line.substr(open + 1, 3);
  const size_t close = window.find('"');
  if (close == std::string_view::npos) return {};
  return window.substr(0, close);
}

}  // namespace

std::vector<WeightedString> MatchCountries(std::string_view table, std::string_view lowerQuery,
                                           std::string_view languageCode) {
  std::vector<WeightedString> results;
  if (engine::UnicodeText::Utf16Length(lowerQuery) < 2) return results;

  const engine::JsonNode names = engine::JsonNode::Parse(table);
  const size_t countries = names.IsObject() ? names.Count() : 0;
  if (countries == 0) return results;

  // Mapping the whole text keeps every line break in place, so its lines are the lower-cased
  // lines of the table.
  const std::string lowered = engine::UnicodeText::ToLowerInvariant(table);
  const std::vector<std::string_view> lines = SplitLines(table);
  const std::vector<std::string_view> lowerLines = SplitLines(lowered);
  const size_t lineCount = std::min(lines.size(), lowerLines.size());
  const size_t lastBlockLine = countries * kLinesPerCountry;  // lines 1..lastBlockLine are blocks

  std::unordered_set<std::string> listed;
  size_t index = 0;
  while (index < lineCount) {
    if (lowerLines[index].find(lowerQuery) == std::string_view::npos) {
      ++index;
      continue;
    }
    if (index == 0 || index > lastBlockLine) {  // the opening line or past the last block: no country
      ++index;
      continue;
    }
    const size_t country = (index - 1) / kLinesPerCountry;
    const size_t keyLine = country * kLinesPerCountry + 1;
    index = keyLine + kLinesPerCountry;  // the next country's key line
    const std::string key(KeyOf(lines[keyLine]));
    if (key.empty() || !names.HasMember(key) || !listed.insert(key).second) continue;
    std::string name = names[key][languageCode].Value();
    const int weight = engine::UnicodeText::IndexOf(name, lowerQuery);
    results.push_back({key, std::move(name), weight});
  }
  std::stable_sort(results.begin(), results.end(),
                   [](const WeightedString& a, const WeightedString& b) { return a.weight < b.weight; });
  return results;
}

std::vector<WeightedString> SearchCountries::Search(const std::string& result) const {
  const DataBase* store = DataBase::Instance();
  if (!store) return {};
  return MatchCountries(store->Translation(), result, store->LanguageCode());
}

}  // namespace GLD::Search
