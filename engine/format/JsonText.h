// JsonText: the small text pieces every JSON reader and writer of the engine shares:
// quoting a text, writing a number, reading a number out of a text.
//
// All of it is independent of the process locale (no printf, no strtod, no streams):
// a German or French user still gets "0.8", never "0,8". Nothing here allocates state
// or logs; every call is safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonText {
 public:
  // Which characters a quoted text escapes.
  enum class Escape {
    // Standard JSON: \b \t \n \f \r \" \\ and every other control character below
    // 0x20 as \u00XX; everything else (non-ASCII UTF-8 included) as it is.
    Standard,
    // The log-line form: only \b \t \n \f \r \" \\; every other byte as it is.
    LogLine,
  };

  // --- Writing ---
  // Appends `text` between double quotes, escaped as `escape` says.
  static void AppendQuoted(std::string& out, std::string_view text, Escape escape = Escape::Standard);
  static std::string Quoted(std::string_view text, Escape escape = Escape::Standard);

  // Shortest text that reads back to the same double, laid out as JavaScript writes
  // numbers: 0.8 -> "0.8", 1.0 -> "1", 1e21 -> "1e+21", 1e-7 -> "1e-7", -0.0 -> "0".
  // Non-finite values give "NaN", "Infinity", "-Infinity" (JSON writers put null).
  static std::string Number(double value);
  // The same layout with the shortest digits that read back to the same float:
  // 0.8196079f -> "0.8196079" (not the double expansion of the float).
  static std::string Number(float value);
  static std::string Number(std::int64_t value);
  static std::string Number(std::uint64_t value);

  // --- Reading ---
  // The whole text read as a decimal number: optional blanks around it, an optional
  // sign, digits with an optional '.' fraction and an optional exponent ("12",
  // "-0.5", "+3", " 1e3 ", ".5"). Anything else ("", "abc", "12px", "0x10", "inf",
  // "nan", "1,5", a value beyond the double range) gives nothing.
  static std::optional<double> ParseNumber(std::string_view text);
  // The same text read as a whole number; a fraction or exponent is allowed when the
  // value is whole ("12.0", "1e3"). Beyond the int64 range, or not whole: nothing.
  static std::optional<std::int64_t> ParseInteger(std::string_view text);

  // Deepest nesting of arrays and objects in a JSON text (brackets inside strings
  // do not count). The readers refuse texts nested deeper than they can walk safely.
  static int NestingDepth(std::string_view text);
  // What the readers refuse before their parser sees a text, as the reason (empty when
  // nothing): nesting deeper than `maxDepth`, or a NUL byte, which no JSON text holds
  // and the parser would take for the end of the text (so "1\0garbage" read as 1).
  static std::string RefusedBeforeParsing(std::string_view text, int maxDepth);

  // --- Conversions used by the readers ---
  // Cut toward zero and clamp to [INT_MIN, INT_MAX] / the int64 range; NaN gives 0.
  static int SaturateToInt(double value);
  static std::int64_t SaturateToInt64(double value);
};

}  // namespace engine
