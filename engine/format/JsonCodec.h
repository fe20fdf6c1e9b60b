// JsonCodec: the JSON text codec, JSON text to and from plain values (dictionaries
// of text to value, lists, texts, whole numbers, fractions, booleans, null), and the
// JSON form the log lines use.
//
// - JsonValue is a plain value type (copied on copy, compared by content). Whole
//   numbers (int64) and fractions (double) stay apart: "1" decodes to the int 1,
//   "1.0" and "1e2" to doubles, a whole number beyond the int64 range to a double.
// - JsonDict keeps its members in insertion order, and Deserialize inserts in the
//   order of the text, so a decode-encode round trip keeps the order. A key written
//   twice in a text keeps its first place and its last value. Lookups are linear,
//   which suits the small dictionaries this codec carries.
// - Deserialize never throws: a text that is not JSON gives null (and a reason).
// - Numbers are read and written independently of the process locale.
// - Nothing here logs; callers log in their own words.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class JsonValue;
using JsonList = std::vector<JsonValue>;

// Raised by JsonValue::Get<T>() when the value holds another type.
class JsonTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A dictionary of text to value whose members stay in insertion order.
class JsonDict {
 public:
  using Member = std::pair<std::string, JsonValue>;
  using const_iterator = std::vector<Member>::const_iterator;
  using iterator = std::vector<Member>::iterator;

  JsonDict();
  JsonDict(std::initializer_list<Member> members);  // a repeated key: the last value, first place
  JsonDict(const JsonDict&);
  JsonDict(JsonDict&&) noexcept;
  JsonDict& operator=(const JsonDict&);
  JsonDict& operator=(JsonDict&&) noexcept;
  ~JsonDict();

  std::size_t size() const;
  bool empty() const;
  const_iterator begin() const;
  const_iterator end() const;
  iterator begin();
  iterator end();

  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  const JsonValue* Find(std::string_view key) const;  // null when absent
  JsonValue* Find(std::string_view key);
  // Replaces the value in place, or appends the member at the end.
  void Set(std::string key, JsonValue value);
  // The member's value, appended as null first when absent.
  JsonValue& operator[](std::string_view key);
  bool Remove(std::string_view key);  // true when there was such a member

  friend bool operator==(const JsonDict& a, const JsonDict& b);  // same members, same order

 private:
  std::vector<Member> members_;
};

enum class JsonType { Null, Bool, Int, Double, String, List, Dict };

class JsonValue {
 public:
  // --- Making ---
  JsonValue() = default;  // null
  JsonValue(std::nullptr_t) {}
  JsonValue(bool b) : data_(b) {}
  template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>) JsonValue(I i) {
    if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
      // Past the int64 range a whole number can only be kept as a double.
      if (i > static_cast<I>(INT64_MAX)) {
        data_ = static_cast<double>(i);
        return;
      }
    }
    data_ = static_cast<std::int64_t>(i);
  }
  JsonValue(double d) : data_(d) {}
  JsonValue(float f) : data_(static_cast<double>(f)) {}
  JsonValue(const char* s) {  // a null pointer is JSON null
    if (s) data_ = std::string(s);
  }
  JsonValue(std::string_view s) : data_(std::string(s)) {}
  JsonValue(std::string s) : data_(std::move(s)) {}
  JsonValue(JsonList list) : data_(std::move(list)) {}
  JsonValue(JsonDict dict) : data_(std::move(dict)) {}
  // An absent optional is null (a record's unset text is written null).
  template <class T>
  JsonValue(const std::optional<T>& value) {
    if (value) *this = JsonValue(*value);
  }

  // --- Kind ---
  JsonType Type() const { return static_cast<JsonType>(data_.index()); }
  bool IsNull() const { return Type() == JsonType::Null; }
  bool IsBool() const { return Type() == JsonType::Bool; }
  bool IsInt() const { return Type() == JsonType::Int; }
  bool IsDouble() const { return Type() == JsonType::Double; }
  bool IsNumber() const { return IsInt() || IsDouble(); }
  bool IsString() const { return Type() == JsonType::String; }
  bool IsList() const { return Type() == JsonType::List; }
  bool IsDict() const { return Type() == JsonType::Dict; }
  // "null", "boolean", "integer", "number", "string", "list", "dictionary".
  const char* TypeName() const;

  // --- Reading ---
  // T is one of bool, std::int64_t, double, std::string, JsonList, JsonDict.
  // GetIf: the held value, or null when the value holds another type.
  template <class T>
  const T* GetIf() const {
    return std::get_if<T>(&data_);
  }
  template <class T>
  T* GetIf() {
    return std::get_if<T>(&data_);
  }
  // Get: the held value; another type throws JsonTypeError ("a string was expected,
  // the value is an integer") for callers whose contract lets a wrong type through.
  template <class T>
  const T& Get() const;
  // An int or a double as a double; nothing for any other type.
  std::optional<double> NumberValue() const;
  // The member of a dictionary; null when absent or when this is not a dictionary.
  const JsonValue* Find(std::string_view key) const;

  friend bool operator==(const JsonValue& a, const JsonValue& b);  // same type, same content

 private:
  [[noreturn]] void ThrowTypeError(JsonType expected) const;
  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, JsonList, JsonDict> data_;
};

class JsonCodec {
 public:
  // --- Reading ---
  // The value of a whole JSON text; null when it is not JSON (then `error`, when
  // given, holds the reason; it is cleared on success). Nesting deeper than
  // kMaxDepth is refused.
  static JsonValue Deserialize(std::string_view text, std::string* error = nullptr);
  static constexpr int kMaxDepth = 512;

  // --- Writing ---
  // Standard JSON in the layout the log lines show: "{", members `"key":value`
  // separated by ", ", "}"; lists "[", elements separated by ", ", "]"; no other
  // blanks. Dictionaries in their own order. Texts quoted with the standard escapes
  // (other control characters as \u00XX, non-ASCII as it is); whole numbers in
  // decimal, fractions as the shortest text that reads back (0.8, 1e+21); a NaN or
  // infinity has no JSON form and is written null.
  static std::string Serialize(const JsonValue& value);

  // One object for a log line: exactly Serialize's layout, except that inside quoted
  // texts only backspace, tab, line feed, form feed, carriage return, the quote and the
  // backslash are escaped (\b \t \n \f \r \" \\) and every other character is written
  // as it is. Members in the order given: pass the pairs in the order of the table
  // the caller copies its dictionary into.
  static std::string WriteLogObject(const JsonDict& members);
  // The same for any range of (key, value) pairs whose value makes a JsonValue, such
  // as a std::unordered_map<std::string, std::string> or a vector of pairs.
  template <class Pairs>
  static std::string WriteLogObject(const Pairs& pairs) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : pairs) {
      if (!first) out += ", ";
      first = false;
      AppendLogMember(out, key, JsonValue(value));
    }
    out += '}';
    return out;
  }
  // Appends `"key":value` in the log-line form (for callers building a line by hand).
  static void AppendLogMember(std::string& out, std::string_view key, const JsonValue& value);
};

// --- Inline definitions that need JsonValue complete ---

inline std::size_t JsonDict::size() const { return members_.size(); }
inline bool JsonDict::empty() const { return members_.empty(); }
inline JsonDict::const_iterator JsonDict::begin() const { return members_.begin(); }
inline JsonDict::const_iterator JsonDict::end() const { return members_.end(); }
inline JsonDict::iterator JsonDict::begin() { return members_.begin(); }
inline JsonDict::iterator JsonDict::end() { return members_.end(); }

template <class T>
const T& JsonValue::Get() const {
  if (const T* held = GetIf<T>()) return *held;
  constexpr JsonType expected = std::is_same_v<T, bool>           ? JsonType::Bool
                                : std::is_same_v<T, std::int64_t> ? JsonType::Int
                                : std::is_same_v<T, double>       ? JsonType::Double
                                : std::is_same_v<T, std::string>  ? JsonType::String
                                : std::is_same_v<T, JsonList>     ? JsonType::List
                                                                  : JsonType::Dict;
  ThrowTypeError(expected);
}

}  // namespace engine
