// JsonRecord: JSON serialisation of plain records (structs of bools, whole numbers,
// floats, texts, vectors and nested records), described once by a field list.
//
// A record type opts in with one function beside it, found by argument-dependent
// lookup, that lists its fields in the order they are written:
//
//   struct Colour { float r = 0, g = 0, b = 0, a = 0; };
//   inline auto DescribeJson(engine::JsonRecordOf<Colour>) {
//     return std::tuple(engine::JsonField("r", &Colour::r), engine::JsonField("g", &Colour::g),
//                       engine::JsonField("b", &Colour::b), engine::JsonField("a", &Colour::a));
//   }
//
// Field types: bool, any integer type, float, double, std::string, std::vector of a
// field type, and any described record.
//
// Writing (ToJson): one compact object, fields in list order, no blanks; floats as the
// shortest text that reads back to the same float (0.8196079), doubles likewise, a
// NaN or infinity as null; texts quoted with the standard JSON escapes.
//
// Reading (FromJson, FromJsonOverwrite) follows the engine's record rule:
// - members the record does not list are ignored;
// - listed fields missing from the text keep their current value (their default in
//   FromJson); so does a field whose JSON value has the wrong type (a text for a
//   number, null for anything);
// - whole-number fields take JSON numbers cut toward zero, clamped to the field's
//   range; float fields take any JSON number; bool fields only true/false; text fields
//   only JSON strings;
// - a vector field given a JSON array is replaced by its elements (an element of the
//   wrong type becomes a default element); a nested record given an object is read
//   field by field into the current value.
// - The text must hold one JSON object; anything else fails and leaves the record as
//   it was. Reading never throws and never logs.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/format/JsonCodec.h"
#include "engine/format/JsonText.h"

namespace engine {

// Tag through which DescribeJson is found for a record type.
template <class Record>
struct JsonRecordOf {};

// One listed field: its JSON member name and the record member it maps to.
template <class Record, class T>
struct JsonField {
  constexpr JsonField(std::string_view fieldName, T Record::*fieldMember)
      : name(fieldName), member(fieldMember) {}
  std::string_view name;
  T Record::*member;
};

// A type with a field list.
template <class T>
concept JsonDescribed = requires {
  DescribeJson(JsonRecordOf<T>{});
};

namespace json_record_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
void Write(std::string& out, const T& value);

template <class Record>
void WriteRecord(std::string& out, const Record& record) {
  out += '{';
  bool first = true;
  std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& f) {
          if (!first) out += ',';
          first = false;
          JsonText::AppendQuoted(out, f.name);
          out += ':';
          Write(out, record.*(f.member));
        };
        (one(field), ...);
      },
      DescribeJson(JsonRecordOf<Record>{}));
  out += '}';
}

template <class T>
void Write(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out += JsonText::Number(static_cast<std::int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    out += JsonText::Number(static_cast<std::uint64_t>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value))
      out += "null";
    else if constexpr (std::is_same_v<T, float>)
      out += JsonText::Number(value);
    else
      out += JsonText::Number(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    JsonText::AppendQuoted(out, value);
  } else if constexpr (IsVector<T>::value) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ',';
      first = false;
      Write(out, static_cast<const typename T::value_type&>(element));
    }
    out += ']';
  } else {
    static_assert(JsonDescribed<T>, "JsonRecord: a field type without DescribeJson");
    WriteRecord(out, value);
  }
}

template <class T>
void Read(const JsonValue& json, T& value);

template <class Record>
void ReadRecord(const JsonDict& dict, Record& record) {
  std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& f) {
          if (const JsonValue* member = dict.Find(f.name)) Read(*member, record.*(f.member));
        };
        (one(field), ...);
      },
      DescribeJson(JsonRecordOf<Record>{}));
}

template <class T>
void Read(const JsonValue& json, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    if (const bool* b = json.GetIf<bool>()) value = *b;
  } else if constexpr (std::is_integral_v<T>) {
    std::int64_t whole;
    if (const auto* i = json.GetIf<std::int64_t>())
      whole = *i;
    else if (const auto* d = json.GetIf<double>())
      whole = JsonText::SaturateToInt64(*d);
    else
      return;
    if (std::cmp_less(whole, std::numeric_limits<T>::min()))
      value = std::numeric_limits<T>::min();
    else if (std::cmp_greater(whole, std::numeric_limits<T>::max()))
      value = std::numeric_limits<T>::max();
    else
      value = static_cast<T>(whole);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (auto number = json.NumberValue()) value = static_cast<T>(*number);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (const auto* s = json.GetIf<std::string>()) value = *s;
  } else if constexpr (IsVector<T>::value) {
    const JsonList* list = json.GetIf<JsonList>();
    if (!list) return;
    T elements;
    elements.reserve(list->size());
    for (const JsonValue& item : *list) {
      typename T::value_type element{};
      Read(item, element);
      elements.push_back(std::move(element));
    }
    value = std::move(elements);
  } else {
    static_assert(JsonDescribed<T>, "JsonRecord: a field type without DescribeJson");
    if (const JsonDict* dict = json.GetIf<JsonDict>()) ReadRecord(*dict, value);
  }
}

}  // namespace json_record_detail

class JsonRecord {
 public:
  // The record as one compact JSON object.
  template <JsonDescribed T>
  static std::string ToJson(const T& record) {
    std::string out;
    json_record_detail::WriteRecord(out, record);
    return out;
  }

  // A default record with the text's fields read into it; nothing when the text is
  // not one JSON object (then `error`, when given, says why).
  template <JsonDescribed T>
  static std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
    T record{};
    if (!FromJsonOverwrite(text, record, error)) return std::nullopt;
    return record;
  }

  // Reads the text's fields into `record`; false (record unchanged) when the text is
  // not one JSON object.
  template <JsonDescribed T>
  static bool FromJsonOverwrite(std::string_view text, T& record, std::string* error = nullptr) {
    JsonValue json = JsonCodec::Deserialize(text, error);
    const JsonDict* dict = json.GetIf<JsonDict>();
    if (!dict) {
      if (error && error->empty()) {
        const std::string type = json.TypeName();
        *error = "the JSON text holds " + (json.IsNull() ? type : (type[0] == 'i' ? "an " : "a ") + type) +
                 ", not an object";
      }
      return false;
    }
    json_record_detail::ReadRecord(*dict, record);
    return true;
  }
};

}  // namespace engine
