// UnicodeText: the Unicode string operations the app's texts need, over UTF-8 strings:
// case mapping that does not depend on the user's locale, and lengths and positions
// counted in UTF-16 code units (the units the app's length limits and positions use).
//
// - Case mapping is Unicode's default full mapping (ICU's root locale), the same on every
//   machine: "ФРАНЦИЯ" -> "франция", "Côte" -> "côte"; accents stay. The result may be
//   longer or shorter than the input; line breaks and other uncased characters are kept
//   where they are, so mapping a whole text equals mapping each of its lines.
// - Malformed UTF-8 reads as U+FFFD (one unit per bad sequence), never an error, except
//   where a call says it finds it.
// - Any thread; no state.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class UnicodeText {
 public:
  // ---- Code points in UTF-8
  // Appends the UTF-8 bytes of a code point up to U+10FFFF.
  static void AppendUtf8(std::string& out, char32_t codePoint);
  // The code point starting at utf8[i], moving i past it; nullopt (i unchanged) for
  // malformed UTF-8 there: a stray or cut sequence, an overlong form, a surrogate, or a
  // value past U+10FFFF.
  static std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& i);
  // Whether the whole text is well-formed UTF-8.
  static bool IsValidUtf8(std::string_view utf8);

  // ---- Case
  static std::string ToLowerInvariant(std::string_view utf8);
  static std::string ToUpperInvariant(std::string_view utf8);
  // Unicode's default full case folding (no locale): texts that differ only in case fold
  // to the same text ("Straße" and "STRASSE" both fold to "strasse").
  static std::string FoldCase(std::string_view utf8);
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

  // ---- Encoding
  // The text as ASCII: every character past ASCII becomes one `replacement` (one per code
  // point, so "é" is one '?', a surrogate pair's character too), and so does each malformed
  // sequence.
  static std::string ToAscii(std::string_view utf8, char replacement = '?');

  // ---- UTF-16 measures
  // Number of UTF-16 units: a letter of the basic plane is 1 (Cyrillic included), one
  // beyond it 2.
  static int Utf16Length(std::string_view utf8);
  // Position in UTF-16 units of the first occurrence of `needle` in `haystack`, compared
  // unit by unit (ordinal, case-sensitive); -1 when absent; 0 for an empty needle.
  static int IndexOf(std::string_view haystack, std::string_view needle);

  // ---- Classes
  // True when the text is empty or holds only Unicode white space (blanks, tabs, line
  // ends, no-break and wide spaces: the White_Space property).
  static bool IsBlank(std::string_view utf8);
};

}  // namespace engine
