// engine/format: the text formats: the JSON node reader, the JSON object reader, the
// JSON text codec, the JSON serialisation of plain records, and the XML reader. Functions
// over text, with no state; of the engine it uses base/'s Unicode text only.
//
// JsonNode: the read-only JSON node reader (parse a text, walk it by member name or
// position, read a node as text, number or boolean, write a node back as JSON text).
//
// - A node is a cheap handle: it shares ownership of the parsed tree, so a node (or a
//   node taken from it) stays valid after the node it came from, and the text it was
//   parsed from, are gone. Nodes never change; copying one copies the handle.
// - Walking never fails: a missing member, an index past the end, a member of a
//   non-object, and the result of a failed parse are all the *missing* node, which
//   reads as JSON null (IsNull() is true, ToString() is "null") and yields missing
//   nodes again when indexed, so `root["a"]["b"][3]` is always safe.
// - Objects keep the member order of the text (position i is the i-th member written);
//   a key written twice keeps the last value.
// - Parse() does not throw and does not log: callers log in their own words.
//   ParseOrThrow() is for callers whose contract is to let the failure through.
// - Numbers are read and written independently of the process locale.
//
// Conversion table (the one rule for every reader; `-` means "missing node"):
//
//   node            | Value()        | AsInt/AsLong      | AsFloat/AsDouble | AsBool            | ToString()
//   ----------------+----------------+-------------------+------------------+-------------------+-----------
//   -  (missing)    | ""             | 0                 | 0                | false             | null
//   null            | ""             | 0                 | 0                | false             | null
//   true / false    | "true"/"false" | 1 / 0             | 1 / 0            | true / false      | true/false
//   integer  42     | "42"           | 42 (clamped)      | 42               | != 0              | 42
//   fraction 0.8    | "0.8"          | cut toward zero,  | 0.8              | != 0              | 0.8
//                   |                | clamped           |                  |                   |
//   "12.5" (string) | 12.5           | the text read as  | the text read as | "true"/"false" in | "12.5"
//                   | (its text)     | a number (see     | a number, else 0 | any case: that;   | (quoted,
//                   |                | below), cut, else |                  | any other text:   |  escaped)
//                   |                | 0                 |                  | false             |
//   [..] array      | ""             | 0                 | 0                | false             | [..]
//   {..} object     | ""             | 0                 | 0                | false             | {..}
//
// - A string reads as a number when the whole text, blanks around it aside, is a
//   decimal number (optional sign, fraction, exponent): "1024", " -3 ", "2.5e1". "1,5",
//   "12px", "0x10", "inf" and "" read as 0. AsInt/AsLong read integer texts exactly.
// - Number text is the shortest text that reads back to the same value, laid out as
//   JavaScript writes numbers: 0.8 -> "0.8", 1.0 -> "1", 1e21 -> "1e+21".
// - ToString() is compact JSON: no blanks, members in order, strings quoted with the
//   standard escapes (\" \\ \b \f \n \r \t, \u00XX for other control characters),
//   non-ASCII characters as they are.
// - Clamping: AsInt saturates at INT_MIN/INT_MAX, AsLong at the int64 limits.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// What a node holds. Missing is a node that is not in the tree at all.
enum class JsonKind { Missing, Null, Bool, Number, String, Array, Object };

// Raised by JsonNode::ParseOrThrow; what() is the parse error text.
class JsonParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonNode {
 public:
  // The missing node.
  JsonNode() = default;

  // --- Parsing ---
  // Parses a whole JSON text (any JSON value at the top). On failure answers the
  // missing node and, when `error` is given, sets it to the reason (line and column
  // included); on success `error` is cleared. Nesting deeper than kMaxDepth fails.
  static JsonNode Parse(std::string_view text, std::string* error = nullptr);
  // The same, but a failure throws JsonParseError.
  static JsonNode ParseOrThrow(std::string_view text);
  static constexpr int kMaxDepth = 512;

  // --- Kind ---
  JsonKind Kind() const;
  bool IsMissing() const { return Kind() == JsonKind::Missing; }
  bool IsNull() const;  // JSON null or missing
  bool IsBool() const { return Kind() == JsonKind::Bool; }
  bool IsNumber() const { return Kind() == JsonKind::Number; }
  bool IsString() const { return Kind() == JsonKind::String; }
  bool IsArray() const { return Kind() == JsonKind::Array; }
  bool IsObject() const { return Kind() == JsonKind::Object; }
  // Name of the kind for messages: "missing", "null", "boolean", "number", "string",
  // "array", "object".
  std::string KindName() const;

  // --- Walking ---
  // Member by name (objects); anything else gives the missing node.
  JsonNode operator[](std::string_view name) const;
  JsonNode operator[](const char* name) const { return name ? (*this)[std::string_view(name)] : JsonNode(); }
  JsonNode operator[](const std::string& name) const { return (*this)[std::string_view(name)]; }
  // Element of an array, or member of an object, by position from 0 (a negative
  // position gives the missing node). A template so that `node[0]` means position 0.
  template <std::integral I>
  requires(!std::same_as<I, bool>) JsonNode operator[](I index) const {
    if constexpr (std::is_signed_v<I>) {
      if (index < 0) return JsonNode();
    }
    return At(static_cast<std::size_t>(index));
  }
  JsonNode At(std::size_t index) const;
  bool HasMember(std::string_view name) const;  // an object with that member (null counts)
  // Members of an object or elements of an array; 0 for anything else.
  std::size_t Count() const;
  // Name of the object member at `index`; empty past the end or for a non-object.
  std::string KeyAt(std::size_t index) const;
  // Member names of an object in order; empty for anything else.
  std::vector<std::string> Keys() const;

  // --- Reading (see the table above) ---
  std::string Value() const;
  int AsInt() const;
  std::int64_t AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  bool AsBool() const;

  // --- Writing ---
  // Compact JSON text of the node; "null" for the missing node.
  std::string ToString() const;

 private:
  struct Tree;
  JsonNode(std::shared_ptr<const Tree> tree, const void* value) : tree_(std::move(tree)), value_(value) {}
  // The tree that owns the value; null for the missing node.
  std::shared_ptr<const Tree> tree_;
  // The library's value inside tree_ (kept opaque so the library stays out of this
  // header); null for the missing node.
  const void* value_ = nullptr;
};

}  // namespace engine
