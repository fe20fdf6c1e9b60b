#include "core/StringDictionary.h"

#include <algorithm>
#include <stdexcept>

namespace QBUtils {

StringDictionary::StringDictionary(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) Add(e.first, e.second);
}

const std::string* StringDictionary::Find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

std::vector<std::string> StringDictionary::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const Entry& e : entries_) keys.push_back(e.first);
  return keys;
}

void StringDictionary::Add(std::string key, std::string value) {
  if (ContainsKey(key)) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
  entries_.emplace_back(std::move(key), std::move(value));
}

void StringDictionary::Set(std::string key, std::string value) {
  for (Entry& e : entries_)
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  entries_.emplace_back(std::move(key), std::move(value));
}

bool StringDictionary::Remove(std::string_view key) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.first == key; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

}  // namespace QBUtils
