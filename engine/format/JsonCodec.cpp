/*
 * Turns JSON text into JsonValue trees and back, with nlohmann::json used for parsing only.
 * Deserialize first lets JsonText refuse a text, then parses it and copies the library's tree
 * through FromJson, so no library type reaches a caller. Serialize and the log-line writers share
 * the recursive Write and differ only in the escape mode handed down to JsonText. Dictionaries are
 * a vector of pairs searched from the front, which is what keeps their order through a round trip.
 */
#include "engine/format/JsonCodec.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/format/JsonText.h"

namespace engine {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------- JsonDict

JsonDict::JsonDict() = default;
// The copy, move and destroy members are defaulted here and not in the class, because JsonValue,
// which the vector's pairs hold, is still an incomplete type there.
JsonDict::JsonDict(const JsonDict&) = default;
JsonDict::JsonDict(JsonDict&&) noexcept = default;
JsonDict& JsonDict::operator=(const JsonDict&) = default;
JsonDict& JsonDict::operator=(JsonDict&&) noexcept = default;
JsonDict::~JsonDict() = default;

// Goes through Set and not straight into the vector, so the keys a, b, a with the values 1, 2, 3
// become a:3, b:2.
JsonDict::JsonDict(std::initializer_list<Member> members) {
  for (const auto& member : members) Set(member.first, member.second);
}

const JsonValue* JsonDict::Find(std::string_view key) const {
  for (const auto& member : members_) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

// The cast only takes back the const added for the call: the object is not const here, so writing
// through the result is allowed.
JsonValue* JsonDict::Find(std::string_view key) {
  return const_cast<JsonValue*>(static_cast<const JsonDict*>(this)->Find(key));
}

void JsonDict::Set(std::string key, JsonValue value) {
  if (JsonValue* held = Find(key)) {
    *held = std::move(value);
    return;
  }
  members_.emplace_back(std::move(key), std::move(value));
}

// The reference points into the vector, so a later append or Remove can leave it dangling. Use it
// before members are added or removed.
JsonValue& JsonDict::operator[](std::string_view key) {
  if (JsonValue* held = Find(key)) return *held;
  members_.emplace_back(std::string(key), JsonValue());
  return members_.back().second;
}

bool JsonDict::Remove(std::string_view key) {
  auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.first == key; });
  if (it == members_.end()) return false;
  members_.erase(it);
  return true;
}

bool operator==(const JsonDict& a, const JsonDict& b) { return a.members_ == b.members_; }

// --------------------------------------------------------------- JsonValue

namespace {

const char* NameOf(JsonType type) {
  switch (type) {
    case JsonType::Null: return "null";
    case JsonType::Bool: return "boolean";
    case JsonType::Int: return "integer";
    case JsonType::Double: return "number";
    case JsonType::String: return "string";
    case JsonType::List: return "list";
    case JsonType::Dict: return "dictionary";
  }
  return "null";
}

}  // namespace

// Type() is the variant's index cast to JsonType, so a new type needs the same position in both
// the variant and the enum, and a case in NameOf.
const char* JsonValue::TypeName() const { return NameOf(Type()); }

// An int beyond 2^53 may be rounded on the way: 9007199254740993 comes back as 9007199254740992.
std::optional<double> JsonValue::NumberValue() const {
  if (const auto* i = GetIf<std::int64_t>()) return static_cast<double>(*i);
  if (const auto* d = GetIf<double>()) return *d;
  return std::nullopt;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  const JsonDict* dict = GetIf<JsonDict>();
  return dict ? dict->Find(key) : nullptr;
}

// The variant compares which alternative is held before the content, so the int 1 and the double
// 1.0 differ, and a NaN is unequal even to itself.
bool operator==(const JsonValue& a, const JsonValue& b) { return a.data_ == b.data_; }

// Null is the one held type named without an article: Get<bool>() on a null gives "a boolean was
// expected, the value is null".
void JsonValue::ThrowTypeError(JsonType expected) const {
  const char* article = expected == JsonType::Int ? "an " : "a ";
  throw JsonTypeError(
      std::string(article) + NameOf(expected) + " was expected, the value is " +
      (IsNull() ? "null" : (Type() == JsonType::Int ? "an " : "a ") + std::string(TypeName())));
}

// --------------------------------------------------------------- JsonCodec

namespace {

// Goes one call deeper for each nested array or object. The depth limit Deserialize applies before
// parsing is what bounds this recursion.
JsonValue FromJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::boolean: return JsonValue(j.get<bool>());
    case Json::value_t::number_integer: return JsonValue(j.get<std::int64_t>());
    // The parser reports whole numbers without a minus sign as unsigned, so a plain 5 arrives
    // here. JsonValue's constructor makes it an int64, or a double when it is past that range, as
    // 9223372036854775808 is.
    case Json::value_t::number_unsigned: return JsonValue(j.get<std::uint64_t>());
    case Json::value_t::number_float: return JsonValue(j.get<double>());
    case Json::value_t::string: return JsonValue(j.get<std::string>());
    case Json::value_t::array: {
      JsonList list;
      list.reserve(j.size());
      for (const auto& element : j) list.push_back(FromJson(element));
      return JsonValue(std::move(list));
    }
    case Json::value_t::object: {
      JsonDict dict;
      for (const auto& [key, member] : j.items()) dict[key] = FromJson(member);
      return JsonValue(std::move(dict));
    }
    default: return JsonValue();
  }
}

void Write(std::string& out, const JsonValue& value, JsonText::Escape escape) {
  switch (value.Type()) {
    case JsonType::Null: out += "null"; break;
    case JsonType::Bool: out += value.Get<bool>() ? "true" : "false"; break;
    case JsonType::Int: out += JsonText::Number(value.Get<std::int64_t>()); break;
    case JsonType::Double: {
      double d = value.Get<double>();
      out += std::isfinite(d) ? JsonText::Number(d) : "null";
      break;
    }
    case JsonType::String: JsonText::AppendQuoted(out, value.Get<std::string>(), escape); break;
    case JsonType::List: {
      out += '[';
      bool first = true;
      for (const auto& element : value.Get<JsonList>()) {
        if (!first) out += ", ";
        first = false;
        Write(out, element, escape);
      }
      out += ']';
      break;
    }
    case JsonType::Dict: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.Get<JsonDict>()) {
        if (!first) out += ", ";
        first = false;
        JsonText::AppendQuoted(out, key, escape);
        out += ':';
        Write(out, member, escape);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

JsonValue JsonCodec::Deserialize(std::string_view text, std::string* error) {
  if (error) error->clear();
  // An empty string means no objection. After a refusal the returned null looks the same as the
  // one decoded from the valid text "null", so a caller that must tell them apart needs `error`.
  if (std::string refused = JsonText::RefusedBeforeParsing(text, kMaxDepth); !refused.empty()) {
    if (error) *error = std::move(refused);
    return JsonValue();
  }
  try {
    return FromJson(Json::parse(text.begin(), text.end()));
  } catch (const Json::exception& e) {
    if (error) {
      *error = e.what();
      // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ...".
      auto end = error->find("] ");
      // Cuts only when the message opens with a bracket, so a "] " further inside an unprefixed
      // message does not cost it its beginning.
      if (!error->empty() && (*error)[0] == '[' && end != std::string::npos) error->erase(0, end + 2);
    }
    return JsonValue();
  }
}

std::string JsonCodec::Serialize(const JsonValue& value) {
  std::string out;
  Write(out, value, JsonText::Escape::Standard);
  return out;
}

std::string JsonCodec::WriteLogObject(const JsonDict& members) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : members) {
    if (!first) out += ", ";
    first = false;
    AppendLogMember(out, key, value);
  }
  out += '}';
  return out;
}

// Writes no separator and no braces; a caller building a line by hand adds the ", " between
// members itself.
void JsonCodec::AppendLogMember(std::string& out, std::string_view key, const JsonValue& value) {
  JsonText::AppendQuoted(out, key, JsonText::Escape::LogLine);
  out += ':';
  Write(out, value, JsonText::Escape::LogLine);
}

}  // namespace engine
