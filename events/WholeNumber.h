// WholeNumber: a text read as the plug-in's peers read a whole number: blanks around it
// allowed, an optional sign, decimal digits only, inside the 32-bit range. Nothing else
// ("12.5", "1e3", "0x10", "", a value past the range) reads.
#pragma once

#include <charconv>
#include <cctype>
#include <optional>
#include <string_view>

namespace QBEvents {

inline std::optional<int> ReadWholeNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < -2147483648LL || value > 2147483647LL) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace QBEvents
