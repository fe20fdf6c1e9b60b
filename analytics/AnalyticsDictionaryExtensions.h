// AnalyticsDictionaryExtensions: the analytics words, one table of text values under text
// keys for the whole run, shared by every sender: a word set by one component rides on
// every later event that lists its key.
//
// - At the first use the table holds "place" = "start_offer"; nothing clears it.
// - TryAddWord adds a listed word to an event's dictionary only when it is set and not
//   blank (empty or only Unicode white space); a key the dictionary already holds is
//   refused with std::invalid_argument, as a plain insert refuses it.
// - Main thread only. Statics::ResetAll puts the table back to its first state.
#pragma once

#include <string>
#include <vector>

#include "core/StringDictionary.h"

namespace StageDev::AnalyticsBridge {

class AnalyticsDictionaryExtensions {
 public:
  static QBUtils::StringDictionary& analyticsKeys();

  // Replaces the word of `key`, or adds it.
  static void SetAnalyticsWord(const std::string& key, const std::string& word);
  // The word of `key`; a missing key is first added with the empty word.
  static std::string GetAnalyticsWord(const std::string& key);
  // Adds `key` with its word to `dict` when the word is set and not blank; answers dict.
  static QBUtils::StringDictionary& TryAddWord(QBUtils::StringDictionary& dict, const std::string& key);
  // TryAddWord for each key, in order.
  static QBUtils::StringDictionary& TryAddWords(QBUtils::StringDictionary& dict, const std::vector<std::string>& keys);
  // A new dictionary holding every entry of `dict`.
  template <class Dictionary>
  static Dictionary DownCast(const Dictionary& dict) {
    Dictionary copy;
    for (const auto& [key, value] : dict) copy.Add(key, value);
    return copy;
  }
};

}  // namespace StageDev::AnalyticsBridge
