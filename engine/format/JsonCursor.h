// JsonCursor: a forward-only JSON reader that walks a text in place and builds nothing,
// for large texts of a known shape (the map's shapes: ~450 000 numbers), where the node
// reader's tree would cost more than the data it holds.
//
// - The caller walks the text in order: EnterObject / NextMember for objects, EnterArray /
//   NextElement for arrays, a Read call for a scalar, Skip for a value it does not want.
//   The cursor checks the JSON grammar as it goes (RFC 8259: no comments, no trailing
//   commas), so a walk that reaches Finish() without a failure has read a valid text.
// - Failure is sticky: the first fault (bad grammar, a value of another kind than asked
//   for, nesting deeper than kMaxDepth, text after the root value) sets error(), and every
//   call after it answers false. Nothing throws and nothing is logged.
// - A key written twice in an object is handed over twice; the caller decides (the node
//   reader keeps the last value, and so should a caller that mirrors it).
// - Numbers are read as doubles, independently of the process locale.
// Not thread-safe per cursor; cursors over one text are independent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class JsonCursorKind { Object, Array, String, Number, Bool, Null, Invalid };

class JsonCursor {
 public:
  static constexpr int kMaxDepth = 512;

  explicit JsonCursor(std::string_view text) : text_(text) {}  // the text must outlive the cursor

  // The kind of the value at the cursor (blanks skipped); Invalid at a fault or the end.
  JsonCursorKind Peek();

  // ---- Containers
  bool EnterObject();  // consumes '{'
  // The next member's key, and the cursor on its value; false (and the '}' consumed) at
  // the end of the object.
  bool NextMember(std::string& key);
  bool EnterArray();  // consumes '['
  // True with the cursor on the next element; false (and the ']' consumed) at the end.
  bool NextElement();

  // ---- Scalars (false, and the cursor failed, when the value is of another kind)
  bool ReadNumber(double& out);
  bool ReadString(std::string& out);
  bool ReadBool(bool& out);
  bool Skip();  // any value, checked

  // True when only blanks follow the root value and nothing failed.
  bool Finish();

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }  // with the byte offset of the fault

 private:
  void SkipBlanks();
  bool Fail(const char* what);
  bool Expect(char c, const char* what);
  bool Enter(char open, bool object);
  bool Next(char close, const char* commaOrClose);  // past the comma, or the end consumed
  bool ReadStringRaw(std::string* out);
  bool ReadNumberRaw(double* out);

  std::string_view text_;
  size_t at_ = 0;
  std::string error_;
  struct Open {
    bool object;  // else an array
    bool first;   // no member or element read yet
  };
  std::vector<Open> open_;
};

}  // namespace engine
