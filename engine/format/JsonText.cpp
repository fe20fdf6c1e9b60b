/*
 * Holds the lexical rules behind the JSON readers and writers: how strings are quoted, how numbers
 * are spelled and read, and which texts are refused before parsing. For floating-point output,
 * FloatingText gets the shortest digits from std::to_chars and LayOutScientific decides where the
 * point goes. Both number parsers start with PrepareNumberText and accept a text only when it is
 * consumed to its end.
 */
#include "engine/format/JsonText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

namespace {

const char kHex[] = "0123456789abcdef";

// Lays out the shortest scientific digits (as std::to_chars gives them, "d.ddde+XX")
// the way JavaScript's Number::toString does.
std::string LayOutScientific(const char* first, const char* last) {
  std::string out;
  const char* p = first;
  if (p != last && *p == '-') {
    out += '-';
    ++p;
  }
  // The digits without their point: "1.25e+01" gives digits "125" and exponent 1.
  std::string digits;
  while (p != last && *p != 'e') {
    if (*p != '.') digits += *p;
    ++p;
  }
  int exponent = 0;
  // std::from_chars rejects a leading '+', so it is stepped over; a '-' is left for it to read.
  if (p != last) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exponent);
  if (digits == "0") return "0";  // also turns -0 into 0, as JavaScript does

  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // position of the decimal point after the first digit run
  // A whole number, padded with zeros: 1.5e+03 has k = 2 and n = 4, giving 1500.
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: 1.25e+01 has n = 2, giving 12.5.
    out.append(digits, 0, static_cast<size_t>(n));
    out += '.';
    out.append(digits, static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    // Small fractions: 5e-03 has n = -2, so two zeros follow the point, giving 0.005. 1e-06 still
    // fits with n = -5, while 1e-07 takes the exponent form.
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    // A single digit gets no point, so 1e21 becomes 1e+21 and not 1.e+21.
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += n - 1 >= 0 ? '+' : '-';
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

// Kept generic so that a float gets its own shortest digits: 0.1f gives 0.1, but widened to double
// first it would give 0.10000000149011612.
template <class F>
std::string FloatingText(F value) {
  // These words are not JSON, so a JSON writer must rule out non-finite values beforehand, as
  // JsonRecord does by writing null.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
  // the conversion cannot run out of room.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  return LayOutScientific(buf, res.ptr);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Trims blanks and a leading '+'; false when what is left cannot start a number.
bool PrepareNumberText(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this test "+-5" would be read as -5 once the plus is gone.
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  // from_chars would also take "inf", "nan" and "infinity": only digits and '.' may start.
  const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  // Only the start is judged here: a lone "." passes and is then refused by std::from_chars.
  return (first >= '0' && first <= '9') || first == '.';
}

}  // namespace

void JsonText::AppendQuoted(std::string& out, std::string_view text, Escape escape) {
  out += '"';
  for (char ch : text) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default: {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below; the
        // cast keeps UTF-8 bytes out of the escape branch.
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 && escape == Escape::Standard) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 0xF];
        } else {
          out += ch;
        }
      }
    }
  }
  out += '"';
}

std::string JsonText::Quoted(std::string_view text, Escape escape) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendQuoted(out, text, escape);
  return out;
}

std::string JsonText::Number(double value) { return FloatingText(value); }
std::string JsonText::Number(float value) { return FloatingText(value); }
std::string JsonText::Number(std::int64_t value) { return std::to_string(value); }
std::string JsonText::Number(std::uint64_t value) { return std::to_string(value); }

std::optional<double> JsonText::ParseNumber(std::string_view text) {
  if (!PrepareNumberText(text)) return std::nullopt;
  double value = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Refuses trailing characters, as in "12px", and values out of range, as in "1e999".
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> JsonText::ParseInteger(std::string_view text) {
  std::string_view digits = text;
  if (!PrepareNumberText(digits)) return std::nullopt;
  std::int64_t whole = 0;
  auto res = std::from_chars(digits.data(), digits.data() + digits.size(), whole, 10);
  // Plain integers end here without passing through a double, so all int64 digits survive. "2.5e1"
  // stops at the point and goes on to the slower route, which gives 25.
  if (res.ec == std::errc() && res.ptr == digits.data() + digits.size()) return whole;
  auto value = ParseNumber(text);
  // 2^63 is exact as a double; the int64 range is [-2^63, 2^63).
  if (!value || std::trunc(*value) != *value || *value < -9223372036854775808.0 ||
      *value >= 9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(*value);
}

int JsonText::NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      // An escaped quote does not end the string, so brackets after it are still text and not
      // counted.
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > deepest) deepest = depth;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return deepest;
}

std::string JsonText::RefusedBeforeParsing(std::string_view text, int maxDepth) {
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
    return "a NUL byte at byte " + std::to_string(nul) + " is not JSON";
  // The limit itself is allowed: with 512, depth 512 passes and 513 is refused.
  if (NestingDepth(text) > maxDepth) return "nesting deeper than " + std::to_string(maxDepth) + " levels";
  return {};
}

int JsonText::SaturateToInt(double value) {
  // NaN would fail both comparisons below and reach the cast, which is undefined for it, as it is
  // for values out of range.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::int64_t JsonText::SaturateToInt64(double value) {
  if (std::isnan(value)) return 0;
  // The int64 maximum has no exact double and would round up to 2^63, so the bound is written as
  // 2^63 and tested with >=.
  if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

}  // namespace engine
