/*
 * Maps case, decodes, measures and searches UTF-8 text, using ICU for the Unicode rules. Case
 * calls go through MapCase, which converts to UTF-16, runs one ICU mapping and converts back. The
 * measuring calls walk the bytes directly with ICU's U8_NEXT, without building a UTF-16 copy.
 * NextCodePoint has a strict decoder of its own, which reports malformed input instead of
 * replacing it.
 */
#include "engine/base/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace engine {

namespace {

std::u16string ToUtf16(std::string_view utf8) {
  // ICU counts in int32_t, so a longer text is cut before its size is narrowed.
  if (utf8.size() > static_cast<size_t>(INT32_MAX / 2)) utf8 = utf8.substr(0, INT32_MAX / 2);
  // A UTF-8 text never has more UTF-16 units than bytes.
  std::u16string out(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  // The buffer starts at its largest possible size and shrinks to the units written. A result that
  // fills it exactly sets only a "not terminated" warning, which U_FAILURE does not count as an
  // error.
  out.resize(U_FAILURE(status) ? 0 : static_cast<size_t>(length));
  return out;
}

std::string ToUtf8(const char16_t* s, int32_t length) {
  // At most three bytes per unit (a surrogate pair, two units, takes four).
  std::string out(static_cast<size_t>(length) * 3, '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, reinterpret_cast<const UChar*>(s), length,
                     0xFFFD, nullptr, &status);
  out.resize(U_FAILURE(status) ? 0 : static_cast<size_t>(written));
  return out;
}

using CaseMap = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Runs one ICU mapping over the text. The function pointer type lets lower, upper and folding
// share the buffer handling here.
std::string MapCase(std::string_view utf8, CaseMap map) {
  if (utf8.empty()) return {};
  const std::u16string src = ToUtf16(utf8);
  const auto* in = reinterpret_cast<const UChar*>(src.data());
  const auto inLength = static_cast<int32_t>(src.size());
  // Full case mapping grows a text by at most three units per unit.
  std::vector<UChar> dest(src.size() + 16);
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = map(dest.data(), static_cast<int32_t>(dest.size()), in, inLength, "", &status);
  // On overflow ICU returns the length it needs, so the second call gets a buffer of exactly that
  // size. The status must be cleared first, since ICU functions return at once when handed a
  // failure.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    dest.resize(static_cast<size_t>(n));
    status = U_ZERO_ERROR;
    n = map(dest.data(), n, in, inLength, "", &status);
  }
  if (U_FAILURE(status)) return ToUtf8(src.data(), inLength);  // unmapped rather than lost
  return ToUtf8(reinterpret_cast<const char16_t*>(dest.data()), n);
}

}  // namespace

// The ranges pick one to four bytes, and each byte after the first carries six bits. U+20AC takes
// the three-byte branch: 0xE0 | 2, 0x80 | 2, 0x80 | 0x2C, which is E2 82 AC.
void UnicodeText::AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::optional<char32_t> UnicodeText::NextCodePoint(std::string_view utf8, std::size_t& i) {
  if (i >= utf8.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(utf8[i]);
  if (lead < 0x80) return utf8[i++];
  // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot start one,
  // such as a continuation byte.
  const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || utf8.size() - i < length) return std::nullopt;
  // Keeps the payload bits of the lead: mask 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t cp = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(utf8[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Smallest code point for each length, indexed by the length itself. C0 80 decodes to 0, below
  // 0x80, so this overlong form is refused.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  // Moved only after every check has passed, so a failure leaves i at the bad sequence.
  i += length;
  return cp;
}

bool UnicodeText::IsValidUtf8(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();)
    if (!NextCodePoint(utf8, i)) return false;
  return true;
}

std::string UnicodeText::ToLowerInvariant(std::string_view utf8) { return MapCase(utf8, &u_strToLower); }
std::string UnicodeText::ToUpperInvariant(std::string_view utf8) { return MapCase(utf8, &u_strToUpper); }

std::string UnicodeText::FoldCase(std::string_view utf8) {
  // u_strFoldCase takes options where the mappings take a locale.
  return MapCase(utf8, [](UChar* dest, int32_t capacity, const UChar* src, int32_t length, const char*,
                          UErrorCode* status) {
    return u_strFoldCase(dest, capacity, src, length, U_FOLD_CASE_DEFAULT, status);
  });
}

std::string UnicodeText::ToAscii(std::string_view utf8, char replacement) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(std::min<size_t>(utf8.size(), INT32_MAX));
  std::string out;
  out.reserve(utf8.size());
  for (int32_t i = 0; i < length;) {
    if (bytes[i] < 0x80) {
      out.push_back(static_cast<char>(bytes[i++]));
      continue;
    }
    UChar32 c = 0;
    // U8_NEXT moves i past the whole character or bad sequence, so each gives one replacement
    // whatever its byte count.
    U8_NEXT(bytes, i, length, c);
    out.push_back(replacement);
  }
  return out;
}

int UnicodeText::Utf16Length(std::string_view utf8) {
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = utf8.size() > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(utf8.size());
  int units = 0;
  for (int32_t i = 0; i < length;) {
    if (s[i] < 0x80) {  // the common case, without the decoder
      ++i;
      ++units;
      continue;
    }
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    // A malformed sequence gives a negative c and counts as 1, the same as the U+FFFD it reads as.
    units += (c > 0xFFFF) ? 2 : 1;
  }
  return units;
}

int UnicodeText::IndexOf(std::string_view haystack, std::string_view needle) {
  // For well-formed UTF-8 a byte match is a match of whole characters, so it is the same
  // match as one over UTF-16 units; only the position needs converting.
  const size_t at = haystack.find(needle);
  if (at == std::string_view::npos) return -1;
  // Counts the units before the match: in "éa" the "a" is at byte 2 but at position 1.
  return Utf16Length(haystack.substr(0, at));
}

bool UnicodeText::IsBlank(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(std::min<size_t>(utf8.size(), INT32_MAX));
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) return false;  // a malformed sequence is no blank
  }
  return true;
}

}  // namespace engine
