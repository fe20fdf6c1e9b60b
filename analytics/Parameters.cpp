/*
 * Applies a list of key and value pairs to the analytics words or to a dictionary.
 */
#include "analytics/Parameters.h"

#include "analytics/AnalyticsDictionaryExtensions.h"

namespace StageDev::AnalyticsBridge {

void Parameters::SetParameters() const {
  for (const Pair& p : pairs) AnalyticsDictionaryExtensions::SetAnalyticsWord(p.Key, p.Value);
}

QBUtils::StringDictionary& Parameters::AddParams(QBUtils::StringDictionary& dict) const {
  // Here the first duplicate wins: a=1 then a=2 leaves 1, while SetParameters ends on 2.
  for (const Pair& p : pairs)
    if (!dict.ContainsKey(p.Key)) dict.Add(p.Key, p.Value);
  return dict;
}

void Parameters::UnsetParameters() const {
  for (const Pair& p : pairs) AnalyticsDictionaryExtensions::SetAnalyticsWord(p.Key, "");
}

}  // namespace StageDev::AnalyticsBridge
