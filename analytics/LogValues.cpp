/*
 * Turns floats and dictionaries into text for the analytics log lines.
 */
#include "analytics/LogValues.h"

#include <charconv>

#include "engine/format/JsonCodec.h"

namespace EventTally {

std::string FloatText(float value) {
  char buffer[32];
  // std::to_chars never reads the locale.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  // to_chars writes no terminating zero, so result.ptr marks the end.
  return std::string(buffer, result.ptr);
}

std::string DataJson(const QBUtils::StringDictionary& data) { return engine::JsonCodec::WriteLogObject(data); }

}  // namespace EventTally
