// LogValues: how the analytics library writes values into its log lines and debug lines,
// the same on every machine.
//
// - Whole numbers in decimal; floats in general form with at most 7 significant digits
//   and '.' whatever the locale (1.0 is "1", 0.99 is "0.99", 1234567.8 is "1234568");
//   booleans "True" or "False".
// - A dictionary shown by its type (the debug lines that never show entries) reads
//   kDictionaryTypeText; shown as JSON it is engine::JsonCodec::WriteLogObject's object,
//   members in the dictionary's order.
// - A receipt is never written in the clear: a non-empty one reads "***".
#pragma once

#include <string>

#include "core/StringDictionary.h"

namespace EventTally {

inline constexpr const char* kDictionaryTypeText = "QBUtils.StringDictionary";

std::string FloatText(float value);
inline const char* BoolText(bool value) { return value ? "True" : "False"; }
std::string DataJson(const QBUtils::StringDictionary& data);
inline std::string MaskedReceipt(const std::string& receipt) { return receipt.empty() ? std::string() : "***"; }

}  // namespace EventTally
