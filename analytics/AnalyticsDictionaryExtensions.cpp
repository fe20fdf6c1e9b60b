/*
 * Keeps one process-wide table of analytics words and copies chosen ones into event dictionaries.
 * Setters write the table, and TryAddWords later reads it key by key, so a word must be set before
 * the event is built.
 */
#include "analytics/AnalyticsDictionaryExtensions.h"

#include "engine/base/Statics.h"
#include "engine/base/UnicodeText.h"

namespace StageDev::AnalyticsBridge {

namespace {

QBUtils::StringDictionary FirstWords() { return QBUtils::StringDictionary{{"place", "start_offer"}}; }

QBUtils::StringDictionary& Words() {
  static QBUtils::StringDictionary words = FirstWords();
  return words;
}
// Assigns into the existing table, so a reference taken from analyticsKeys still points at the
// live one.
GL_STATIC_RESET([] { Words() = FirstWords(); });

}  // namespace

QBUtils::StringDictionary& AnalyticsDictionaryExtensions::analyticsKeys() { return Words(); }

void AnalyticsDictionaryExtensions::SetAnalyticsWord(const std::string& key, const std::string& word) {
  Words().Set(key, word);
}

std::string AnalyticsDictionaryExtensions::GetAnalyticsWord(const std::string& key) {
  if (const std::string* word = Words().Find(key)) return *word;
  // The placeholder is blank, so TryAddWord skips this key until a real word is set.
  Words().Add(key, "");
  return {};
}

QBUtils::StringDictionary& AnalyticsDictionaryExtensions::TryAddWord(QBUtils::StringDictionary& dict,
                                                                     const std::string& key) {
  const std::string* word = Words().Find(key);
  // Add throws when dict already holds the key; a missing or blank word never gets that far.
  if (word && !engine::UnicodeText::IsBlank(*word)) dict.Add(key, *word);
  return dict;
}

QBUtils::StringDictionary& AnalyticsDictionaryExtensions::TryAddWords(QBUtils::StringDictionary& dict,
                                                                      const std::vector<std::string>& keys) {
  for (const std::string& key : keys) TryAddWord(dict, key);
  return dict;
}

}  // namespace StageDev::AnalyticsBridge
