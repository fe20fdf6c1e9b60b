#include "map/SearchCountries.h"

#include <algorithm>
#include <unordered_map>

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

// What a keystroke needs of a table, worked out once per table text and display language
// code: the lower-cased text with the start of each of its lines, each block's key (the
// table's member, or none) and the name to show.
struct SearchIndex {
  std::string table;     // the text it was made from
  std::string language;  // the display code
  bool usable = false;   // a JSON object with at least one member
  std::string lowered;
  std::vector<size_t> lineStart;  // into `lowered`; one entry per line that both texts have
  size_t lastBlockLine = 0;       // lines 1..lastBlockLine are blocks
  std::vector<int> keyOfBlock;    // into `keys`, or -1: the block lists nothing
  std::vector<std::string> keys;  // each key read from a key line, once
  std::vector<std::string> names; // by key: the name in `language`
};

SearchIndex MakeIndex(std::string_view table, std::string_view languageCode) {
  SearchIndex index;
  index.table.assign(table);
  index.language.assign(languageCode);
  const engine::JsonNode names = engine::JsonNode::Parse(table);
  const size_t countries = names.IsObject() ? names.Count() : 0;
  if (countries == 0) return index;
  index.usable = true;
  // Mapping the whole text keeps every line break in place, so its lines are the lower-cased
  // lines of the table.
  index.lowered = engine::UnicodeText::ToLowerInvariant(table);
  const std::vector<std::string_view> lines = SplitLines(table);
  const std::vector<std::string_view> lowerLines = SplitLines(index.lowered);
  const size_t lineCount = std::min(lines.size(), lowerLines.size());
  for (size_t i = 0; i < lineCount; ++i)
    index.lineStart.push_back(static_cast<size_t>(lowerLines[i].data() - index.lowered.data()));
  index.lastBlockLine = countries * kLinesPerCountry;
  std::unordered_map<std::string, int> known;
  for (size_t keyLine = 1; keyLine < lineCount && keyLine <= index.lastBlockLine; keyLine += kLinesPerCountry) {
    const std::string key(KeyOf(lines[keyLine]));
    int id = -1;
    if (!key.empty() && names.HasMember(key)) {
      auto [it, fresh] = known.try_emplace(key, static_cast<int>(index.keys.size()));
      if (fresh) {
        index.keys.push_back(key);
        index.names.push_back(names[key][languageCode].Value());
      }
      id = it->second;
    }
    index.keyOfBlock.push_back(id);
  }
  return index;
}

// The index of the last table asked for; a change of text or code makes it again.
SearchIndex& IndexFor(std::string_view table, std::string_view languageCode) {
  static SearchIndex cached;
  static bool made = false;
  if (!made || cached.language != languageCode || cached.table != table) {
    cached = MakeIndex(table, languageCode);
    made = true;
  }
  return cached;
}

}  // namespace

std::vector<WeightedString> MatchCountries(std::string_view table, std::string_view lowerQuery,
                                           std::string_view languageCode) {
  std::vector<WeightedString> results;
  if (engine::UnicodeText::Utf16Length(lowerQuery) < 2) return results;
  const SearchIndex& index = IndexFor(table, languageCode);
  // No line holds a line break, so such a query is on none.
  if (!index.usable || lowerQuery.find_first_of("\r\n") != std::string_view::npos) return results;

  // The walk over the lines, jumping from hit to hit: the next occurrence from the start
  // of the line the walk stands on is on the first line at or after it that holds one.
  const std::string_view text = index.lowered;
  const size_t lineCount = index.lineStart.size();
  std::vector<char> listed(index.keys.size(), 0);
  size_t line = 0;
  while (line < lineCount) {
    const size_t at = text.find(lowerQuery, index.lineStart[line]);
    if (at == std::string_view::npos) break;
    line = static_cast<size_t>(std::upper_bound(index.lineStart.begin(), index.lineStart.end(), at) -
                               index.lineStart.begin()) - 1;
    if (line == 0 || line > index.lastBlockLine) {  // the opening line or past the last block: no country
      ++line;
      continue;
    }
    const size_t block = (line - 1) / kLinesPerCountry;
    line = block * kLinesPerCountry + 1 + kLinesPerCountry;  // the next country's key line
    const int id = block < index.keyOfBlock.size() ? index.keyOfBlock[block] : -1;
    if (id < 0 || listed[static_cast<size_t>(id)]) continue;
    listed[static_cast<size_t>(id)] = 1;
    const std::string& name = index.names[static_cast<size_t>(id)];
    results.push_back({index.keys[static_cast<size_t>(id)], name, engine::UnicodeText::IndexOf(name, lowerQuery)});
  }
  std::stable_sort(results.begin(), results.end(),
                   [](const WeightedString& a, const WeightedString& b) { return a.weight < b.weight; });
  return results;
}

std::vector<WeightedString> SearchCountries::Search(const std::string& result) const {
  const DataBase* store = DataBase::Instance();
  if (!store) return {};
  static const std::string none;
  return MatchCountries(store->translation ? store->translation->Text() : none, result, store->LanguageCode());
}

}  // namespace GLD::Search
