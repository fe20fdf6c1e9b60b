/*
 * Walks a JSON text with a single byte position and hands over keys and scalars as the caller asks
 * for them. The stack open_ records the containers entered but not yet closed, and its top entry
 * tells Next whether a comma is due. Public reads look at the kind through Peek, then pass to the
 * raw readers, which check the grammar and move the position. Each value announced by NextMember
 * or NextElement has to be read, entered or skipped before the next one is asked for. Since false
 * means either the end of a container or a fault, a caller checks failed() after its loop.
 */
#include "engine/format/JsonCursor.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/UnicodeText.h"

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }


}  // namespace

void JsonCursor::SkipBlanks() {
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
    ++at_;
  }
}

// Keeps the first message only, so a caller that carries on after a fault still sees where it
// began. It returns false so that callers can fail and return in one statement.
bool JsonCursor::Fail(const char* what) {
  if (error_.empty()) error_ = std::string(what) + " at byte " + std::to_string(at_);
  return false;
}

// On a mismatch the position stays on the unexpected byte, after any blanks, and that is the
// offset reported.
bool JsonCursor::Expect(char c, const char* what) {
  SkipBlanks();
  if (at_ >= text_.size() || text_[at_] != c) return Fail(what);
  ++at_;
  return true;
}

// Judges by the first byte alone and consumes nothing but blanks: "tru" is still a Bool here and
// fails later in ReadBool. After a fault it answers Invalid, which makes the scalar reads and Skip
// fail as well.
JsonCursorKind JsonCursor::Peek() {
  if (failed()) return JsonCursorKind::Invalid;
  SkipBlanks();
  if (at_ >= text_.size()) return JsonCursorKind::Invalid;
  switch (text_[at_]) {
    case '{': return JsonCursorKind::Object;
    case '[': return JsonCursorKind::Array;
    case '"': return JsonCursorKind::String;
    case 't':
    case 'f': return JsonCursorKind::Bool;
    case 'n': return JsonCursorKind::Null;
    default: return text_[at_] == '-' || IsDigit(text_[at_]) ? JsonCursorKind::Number : JsonCursorKind::Invalid;
  }
}

bool JsonCursor::Enter(char open, bool object) {
  if (failed()) return false;
  // Checked before the push, so 512 containers may be open at once and the 513th is refused.
  if (open_.size() >= static_cast<size_t>(kMaxDepth)) return Fail("nesting too deep");
  if (!Expect(open, object ? "an object expected" : "an array expected")) return false;
  open_.push_back({object, true});
  return true;
}

bool JsonCursor::EnterObject() { return Enter('{', true); }
bool JsonCursor::EnterArray() { return Enter('[', false); }

// Tests for the closing byte before the comma, so an empty container ends at once. `close` has to
// match the innermost open container, because only the byte is compared and the top entry is
// popped without a look at its kind.
bool JsonCursor::Next(char close, const char* commaOrClose) {
  if (failed() || open_.empty()) return false;
  SkipBlanks();
  if (at_ < text_.size() && text_[at_] == close) {
    ++at_;
    open_.pop_back();
    return false;
  }
  // The first item has no comma before it and every later one needs it: [1 2] fails at the 2 with
  // "',' or ']' expected".
  if (!open_.back().first && !Expect(',', commaOrClose)) return false;
  open_.back().first = false;
  SkipBlanks();
  return true;
}

// Next has already skipped the blanks, so the quote can be tested directly. In {"a":1,} the comma
// is accepted and the '}' after it then fails as a missing member name.
bool JsonCursor::NextMember(std::string& key) {
  if (!Next('}', "',' or '}' expected")) return false;
  if (at_ >= text_.size() || text_[at_] != '"') return Fail("a member name expected");
  key.clear();
  if (!ReadStringRaw(&key)) return false;
  return Expect(':', "':' expected");
}

// Only the end of the text is tested here, not whether a value starts. In [1,] this returns true
// on the ']' and the read that follows fails.
bool JsonCursor::NextElement() {
  if (!Next(']', "',' or ']' expected")) return false;
  if (at_ >= text_.size()) return Fail("a value expected");
  return true;
}

// Expects the position on the opening quote. It appends without clearing, so callers empty `out`
// first; with a null `out` the string is checked just as strictly but not stored.
bool JsonCursor::ReadStringRaw(std::string* out) {
  ++at_;  // the opening quote
  while (true) {
    // The plain run up to the next quote, backslash or control character, at once.
    size_t end = at_;
    while (end < text_.size()) {
      // Through a signed char, the bytes of non-ASCII characters would be negative and pass for
      // control characters.
      const auto c = static_cast<unsigned char>(text_[end]);
      if (c == '"' || c == '\\' || c < 0x20) break;
      ++end;
    }
    if (out) out->append(text_.data() + at_, end - at_);
    at_ = end;
    if (at_ >= text_.size()) return Fail("an unterminated string");
    const char c = text_[at_];
    if (c == '"') {
      ++at_;
      return true;
    }
    if (c != '\\') return Fail("a control character in a string");
    if (++at_ >= text_.size()) return Fail("an unterminated string");
    const char e = text_[at_++];
    char plain = 0;
    switch (e) {
      case '"': plain = '"'; break;
      case '\\': plain = '\\'; break;
      case '/': plain = '/'; break;
      case 'b': plain = '\b'; break;
      case 'f': plain = '\f'; break;
      case 'n': plain = '\n'; break;
      case 'r': plain = '\r'; break;
      case 't': plain = '\t'; break;
      case 'u': break;
      default: return Fail("a bad escape in a string");
    }
    if (plain) {
      if (out) *out += plain;
      continue;
    }
    // Reads exactly four hex digits, the first being the highest: 00e9 gives 0xE9. The length is
    // tested first, so the loop cannot run past the text.
    auto hex4 = [&](std::uint32_t& v) {
      if (at_ + 4 > text_.size()) return false;
      v = 0;
      for (int i = 0; i < 4; ++i) {
        const char h = text_[at_++];
        v <<= 4;
        if (IsDigit(h)) v |= static_cast<std::uint32_t>(h - '0');
        else if (h >= 'a' && h <= 'f') v |= static_cast<std::uint32_t>(h - 'a' + 10);
        else if (h >= 'A' && h <= 'F') v |= static_cast<std::uint32_t>(h - 'A' + 10);
        else return false;
      }
      return true;
    };
    std::uint32_t cp = 0;
    if (!hex4(cp)) return Fail("a bad \\u escape");
    if (cp >= 0xD800 && cp <= 0xDBFF) {  // a high surrogate needs its low half
      std::uint32_t low = 0;
      if (at_ + 2 > text_.size() || text_[at_] != '\\' || text_[at_ + 1] != 'u') return Fail("a lone surrogate");
      at_ += 2;
      if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail("a lone surrogate");
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return Fail("a lone surrogate");
    }
    if (out) UnicodeText::AppendUtf8(*out, cp);
  }
}

// Checks the JSON grammar by hand before converting, because std::from_chars also takes forms JSON
// forbids, such as "inf", "01" or "1.". The position moves only once the whole number has been
// matched, so a grammar fault is reported at its first byte.
bool JsonCursor::ReadNumberRaw(double* out) {
  const size_t start = at_;
  size_t i = at_;
  const size_t n = text_.size();
  if (i < n && text_[i] == '-') ++i;
  if (i >= n || !IsDigit(text_[i])) return Fail("a bad number");
  // A leading zero stands alone: "01" is read as 0, and the 1 left over fails at the next step of
  // the walk.
  if (text_[i] == '0') {
    ++i;
  } else {
    while (i < n && IsDigit(text_[i])) ++i;
  }
  if (i < n && text_[i] == '.') {
    ++i;
    if (i >= n || !IsDigit(text_[i])) return Fail("a bad number");
    while (i < n && IsDigit(text_[i])) ++i;
  }
  if (i < n && (text_[i] == 'e' || text_[i] == 'E')) {
    ++i;
    if (i < n && (text_[i] == '+' || text_[i] == '-')) ++i;
    if (i >= n || !IsDigit(text_[i])) return Fail("a bad number");
    while (i < n && IsDigit(text_[i])) ++i;
  }
  at_ = i;
  // Skip passes null and needs the grammar check only, which saves the conversion.
  if (!out) return true;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text_.data() + start, text_.data() + i, value);
  if (ec == std::errc::result_out_of_range) {
    // Beyond the double range: infinity, or zero for a tiny value, as strtod gives.
    const bool negative = text_[start] == '-';
    size_t e = start;
    while (e < i && text_[e] != 'e' && text_[e] != 'E') ++e;
    const bool tiny = e < i && e + 1 < i && text_[e + 1] == '-';
    value = tiny ? (negative ? -0.0 : 0.0)
                 : (negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
  } else if (ec != std::errc() || ptr != text_.data() + i) {
    at_ = start;
    return Fail("a bad number");
  }
  *out = value;
  return true;
}

bool JsonCursor::ReadNumber(double& out) {
  if (Peek() != JsonCursorKind::Number) return Fail("a number expected");
  return ReadNumberRaw(&out);
}

// A value of another kind leaves `out` untouched, while a fault inside the string leaves the part
// read so far in it.
bool JsonCursor::ReadString(std::string& out) {
  if (Peek() != JsonCursorKind::String) return Fail("a string expected");
  out.clear();
  return ReadStringRaw(&out);
}

bool JsonCursor::ReadBool(bool& out) {
  if (Peek() != JsonCursorKind::Bool) return Fail("true or false expected");
  // Near the end of the text substr returns a shorter piece, which compares unequal, so a cut-off
  // word needs no length test.
  if (text_.substr(at_, 4) == "true") {
    at_ += 4;
    out = true;
    return true;
  }
  if (text_.substr(at_, 5) == "false") {
    at_ += 5;
    out = false;
    return true;
  }
  return Fail("true or false expected");
}

// Reads one value, then moves on until the stack is back at the height it had on entry. For
// [1,[2]] the height goes base+1, base+2, then both containers close in the inner loop and the
// call returns.
bool JsonCursor::Skip() {
  // Iterative, so a deep text cannot exhaust the stack.
  const size_t base = open_.size();
  std::string key;
  while (true) {
    switch (Peek()) {
      case JsonCursorKind::Object:
        if (!EnterObject()) return false;
        break;
      case JsonCursorKind::Array:
        if (!EnterArray()) return false;
        break;
      case JsonCursorKind::String:
        if (!ReadStringRaw(nullptr)) return false;
        break;
      case JsonCursorKind::Number:
        if (!ReadNumberRaw(nullptr)) return false;
        break;
      case JsonCursorKind::Bool: {
        bool b;
        if (!ReadBool(b)) return false;
        break;
      }
      case JsonCursorKind::Null:
        if (text_.substr(at_, 4) != "null") return Fail("a bad value");
        at_ += 4;
        break;
      case JsonCursorKind::Invalid: return Fail("a value expected");
    }
    // On to the next value inside what this call opened, closing what ends.
    while (open_.size() > base) {
      // False without a fault means the container has just been closed, so the loop turns to its
      // parent, whose kind may differ.
      const bool more = open_.back().object ? NextMember(key) : NextElement();
      if (failed()) return false;
      if (more) break;
    }
    if (open_.size() == base) return true;
  }
}

// Blanks may follow but nothing else: after the object in "{} x" is read, this fails at byte 3.
bool JsonCursor::Finish() {
  if (failed()) return false;
  SkipBlanks();
  if (at_ != text_.size()) return Fail("text after the value");
  return true;
}

}  // namespace engine
