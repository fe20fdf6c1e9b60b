// Parameters: a data asset of analytics words (key and value pairs) that senders set when
// they are enabled or disabled. Registered by path with engine::Resources::RegisterData and
// shared by whoever loads it. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/StringDictionary.h"

namespace StageDev::AnalyticsBridge {

class Parameters {
 public:
  struct Pair {
    std::string Key;
    std::string Value;
  };
  std::vector<Pair> pairs;

  // Sets each pair's word, in order (a later pair with the same key wins).
  void SetParameters() const;
  // Adds each pair whose key `dict` does not hold yet, in order; answers dict.
  QBUtils::StringDictionary& AddParams(QBUtils::StringDictionary& dict) const;
  // Sets each pair's word to the empty text.
  void UnsetParameters() const;
};

}  // namespace StageDev::AnalyticsBridge
