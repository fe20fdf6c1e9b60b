// StringDictionary: text keys to text values that iterate in insertion order: the event
// data, custom data and analytics words the framework passes around.
//
// - Order is the order of first insertion; Set on a present key replaces its value in
//   place, Remove closes the gap. The analytics library's 8-key trim keeps the last 8 keys
//   of that order, so it matters.
// - Add refuses a key that is already there (std::invalid_argument), as a plain insert
//   does; Set never refuses.
// - Dictionaries are handed on by reference (StringDictionaryPtr): whoever is given one
//   sees the caller's later changes, and changes it makes reach the caller. A null
//   pointer is an absent dictionary.
// - Lookups are linear, which suits the handful of keys these dictionaries hold.
// - Any thread, one at a time per dictionary.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QBUtils {

class StringDictionary {
 public:
  using Entry = std::pair<std::string, std::string>;
  using const_iterator = std::vector<Entry>::const_iterator;

  StringDictionary() = default;
  // Entries in the order given; a repeated key throws as Add does.
  StringDictionary(std::initializer_list<Entry> entries);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  const std::string* Find(std::string_view key) const;  // null when absent
  // The keys in order.
  std::vector<std::string> Keys() const;

  // Appends the entry; throws std::invalid_argument naming the key when it is present.
  void Add(std::string key, std::string value);
  // Replaces the value of a present key, else appends the entry.
  void Set(std::string key, std::string value);
  bool Remove(std::string_view key);  // true when there was such a key
  void Clear() { entries_.clear(); }

  friend bool operator==(const StringDictionary& a, const StringDictionary& b) { return a.entries_ == b.entries_; }

 private:
  std::vector<Entry> entries_;
};

using StringDictionaryPtr = std::shared_ptr<StringDictionary>;

// A new dictionary to hand on, e.g. MakeStringDictionary({{"key1", "value1"}}).
inline StringDictionaryPtr MakeStringDictionary(std::initializer_list<StringDictionary::Entry> entries = {}) {
  return std::make_shared<StringDictionary>(entries);
}

}  // namespace QBUtils
