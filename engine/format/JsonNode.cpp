/*
 * Turns JSON text into an ordered tree held by the nlohmann library and answers read-only
 * questions about it through node handles. Parse puts the root into a shared Tree, and indexing
 * hands out nodes that carry that shared owner plus a raw pointer to one value inside it. Readers
 * switch on the value's type: floating-point reads go through NumberOf, whole-number reads through
 * AsLong, and JSON text through Write. A null pointer stands for the missing node, so it is tested
 * before the library is touched.
 */
#include "engine/base/AsciiText.h"
#include "engine/format/JsonNode.h"

#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/format/JsonText.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Filled once in Parse and then held by nodes only as const. Changing root later could move its
// elements and leave the raw pointers in existing nodes dangling.
struct JsonNode::Tree {
  Json root;
};

namespace {

const Json* AsJson(const void* value) { return static_cast<const Json*>(value); }

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ...".
std::string ParseErrorText(const std::exception& e) {
  std::string text = e.what();
  if (!text.empty() && text[0] == '[') {
    auto end = text.find("] ");
    // Skips the "]" and the blank after it; a message without such a prefix is passed on whole.
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  return text;
}


// The node as a double for the number readers; integers of strings are read by AsLong.
double NumberOf(const Json* j) {
  if (!j) return 0;
  switch (j->type()) {
    case Json::value_t::boolean: return j->get<bool>() ? 1 : 0;
    // Integers beyond 2^53 may round here, which is why AsLong reads both integer kinds itself
    // before it falls back on this function.
    case Json::value_t::number_integer: return static_cast<double>(j->get<std::int64_t>());
    case Json::value_t::number_unsigned: return static_cast<double>(j->get<std::uint64_t>());
    case Json::value_t::number_float: return j->get<double>();
    case Json::value_t::string: return JsonText::ParseNumber(j->get_ref<const std::string&>()).value_or(0.0);
    default: return 0;
  }
}

// Recurses once per nesting level and appends to one string; the depth limit checked in Parse also
// bounds this recursion.
void Write(std::string& out, const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: out += "null"; break;
    case Json::value_t::boolean: out += j.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: out += JsonText::Number(j.get<std::int64_t>()); break;
    case Json::value_t::number_unsigned: out += JsonText::Number(j.get<std::uint64_t>()); break;
    // A whole-valued fraction loses its point: 1.0 is written as 1, which parses back as an
    // integer of the same value.
    case Json::value_t::number_float: out += JsonText::Number(j.get<double>()); break;
    case Json::value_t::string: JsonText::AppendQuoted(out, j.get_ref<const std::string&>()); break;
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& element : j) {
        if (!first) out += ',';
        first = false;
        Write(out, element);
      }
      out += ']';
      break;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : j.items()) {
        if (!first) out += ',';
        first = false;
        JsonText::AppendQuoted(out, key);
        out += ':';
        Write(out, member);
      }
      out += '}';
      break;
    }
    default: out += "null"; break;  // binary and discarded values never come out of a parse
  }
}

}  // namespace

JsonNode JsonNode::Parse(std::string_view text, std::string* error) {
  if (error) error->clear();
  // Runs before the library sees the text, so no tree deeper than kMaxDepth is built and Write can
  // rely on that.
  if (std::string refused = JsonText::RefusedBeforeParsing(text, kMaxDepth); !refused.empty()) {
    if (error) *error = std::move(refused);
    return JsonNode();
  }
  auto tree = std::make_shared<Tree>();
  try {
    tree->root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // The caught type is the base of the library's exceptions, so a number too large for a double,
    // such as 1e999, ends here as a failed parse too.
    if (error) *error = ParseErrorText(e);
    return JsonNode();
  }
  // Taken before the move below: arguments have no fixed evaluation order, so reading tree->root
  // inside the call could find tree already emptied. Moving the pointer does not move the Tree.
  const Json* root = &tree->root;
  return JsonNode(std::move(tree), root);
}

JsonNode JsonNode::ParseOrThrow(std::string_view text) {
  std::string error;
  JsonNode node = Parse(text, &error);
  // Missing can only mean failure here: the text "null" parses to a Null node, which is returned
  // and does not throw.
  if (node.IsMissing()) throw JsonParseError(error);
  return node;
}

JsonKind JsonNode::Kind() const {
  const Json* j = AsJson(value_);
  if (!j) return JsonKind::Missing;
  switch (j->type()) {
    case Json::value_t::boolean: return JsonKind::Bool;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return JsonKind::Number;
    case Json::value_t::string: return JsonKind::String;
    case Json::value_t::array: return JsonKind::Array;
    case Json::value_t::object: return JsonKind::Object;
    default: return JsonKind::Null;
  }
}

bool JsonNode::IsNull() const {
  JsonKind kind = Kind();
  return kind == JsonKind::Missing || kind == JsonKind::Null;
}

std::string JsonNode::KindName() const {
  switch (Kind()) {
    case JsonKind::Missing: return "missing";
    case JsonKind::Null: return "null";
    case JsonKind::Bool: return "boolean";
    case JsonKind::Number: return "number";
    case JsonKind::String: return "string";
    case JsonKind::Array: return "array";
    case JsonKind::Object: return "object";
  }
  return "missing";
}

JsonNode JsonNode::operator[](std::string_view name) const {
  const Json* j = AsJson(value_);
  if (!j || !j->is_object()) return JsonNode();
  auto it = j->find(name);
  if (it == j->end()) return JsonNode();
  // The new node shares the whole tree, so keeping one small member keeps all of the parsed
  // document in memory.
  return JsonNode(tree_, &*it);
}

JsonNode JsonNode::At(std::size_t index) const {
  const Json* j = AsJson(value_);
  // Count() is 0 for scalars and null, so past this test the value is an array or an object with
  // enough entries.
  if (!j || index >= Count()) return JsonNode();
  if (j->is_array()) return JsonNode(tree_, &(*j)[index]);
  auto it = j->begin();
  // The library's object iterators throw on offset arithmetic, so the position is reached by
  // single steps. Visiting many members by index therefore repeats the walk, while Keys() goes
  // through once.
  std::advance(it, static_cast<std::ptrdiff_t>(index));
  return JsonNode(tree_, &*it);
}

bool JsonNode::HasMember(std::string_view name) const { return !(*this)[name].IsMissing(); }

std::size_t JsonNode::Count() const {
  const Json* j = AsJson(value_);
  // The kind test matters because the library's size() is 1 for a string, number or boolean, which
  // would let At(0) through on a scalar.
  if (!j || !(j->is_array() || j->is_object())) return 0;
  return j->size();
}

std::string JsonNode::KeyAt(std::size_t index) const {
  const Json* j = AsJson(value_);
  if (!j || !j->is_object() || index >= j->size()) return std::string();
  auto it = j->begin();
  std::advance(it, static_cast<std::ptrdiff_t>(index));
  return it.key();
}

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  const Json* j = AsJson(value_);
  if (!j || !j->is_object()) return keys;
  keys.reserve(j->size());
  for (auto it = j->begin(); it != j->end(); ++it) keys.push_back(it.key());
  return keys;
}

std::string JsonNode::Value() const {
  const Json* j = AsJson(value_);
  if (!j) return std::string();
  switch (j->type()) {
    // The raw characters, without the quotes and escapes that ToString() adds.
    case Json::value_t::string: return j->get<std::string>();
    case Json::value_t::boolean:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return ToString();
    default: return std::string();  // null, array, object
  }
}

int JsonNode::AsInt() const {
  std::int64_t wide = AsLong();
  // Clamped before the cast, which would otherwise wrap: 3000000000 gives 2147483647.
  if (wide > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (wide < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(wide);
}

std::int64_t JsonNode::AsLong() const {
  const Json* j = AsJson(value_);
  if (!j) return 0;
  switch (j->type()) {
    case Json::value_t::number_integer: return j->get<std::int64_t>();
    // The parser stores non-negative integers as unsigned, so a plain 42 comes this way as well;
    // 9223372036854775808 does not fit and becomes 9223372036854775807.
    case Json::value_t::number_unsigned: {
      auto u = j->get<std::uint64_t>();
      return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                 ? std::numeric_limits<std::int64_t>::max()
                 : static_cast<std::int64_t>(u);
    }
    case Json::value_t::string: {
      // Whole-number texts exactly (beyond 2^53 a double would round them).
      if (auto whole = JsonText::ParseInteger(j->get_ref<const std::string&>())) return *whole;
      // Reached by texts that are not whole int64 numbers: "12.5" is cut to 12, "1e30" clamps to
      // the int64 maximum and "abc" gives 0.
      return JsonText::SaturateToInt64(NumberOf(j));
    }
    default: return JsonText::SaturateToInt64(NumberOf(j));
  }
}

float JsonNode::AsFloat() const { return static_cast<float>(AsDouble()); }

double JsonNode::AsDouble() const { return NumberOf(AsJson(value_)); }

bool JsonNode::AsBool() const {
  const Json* j = AsJson(value_);
  if (!j) return false;
  switch (j->type()) {
    case Json::value_t::boolean: return j->get<bool>();
    case Json::value_t::number_integer: return j->get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned: return j->get<std::uint64_t>() != 0;
    case Json::value_t::number_float: return j->get<double>() != 0;
    // Numeric text is not considered: the string "1" is false here although AsInt() reads it as 1.
    case Json::value_t::string: return EqualsAsciiNoCase(j->get_ref<const std::string&>(), "true");
    default: return false;
  }
}

std::string JsonNode::ToString() const {
  const Json* j = AsJson(value_);
  if (!j) return "null";
  std::string out;
  Write(out, *j);
  return out;
}

}  // namespace engine
