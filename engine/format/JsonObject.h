// JsonObject: the JSON object reader, for callers that expect one object and want
// typed fields with a reason when a field is unusable (settings files, small service
// answers). It wraps JsonNode, so the node's tree sharing and locale rules apply.
//
// - An object is valid only when the text parsed and its top is a JSON object.
// - Typed readers answer nothing (std::nullopt) when the field is missing, null or of
//   another type, and then, when `error` is given, set it to one line saying why
//   ("no member 'size'", "member 'size' is a string, not a number"). They never
//   throw and never log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/format/JsonNode.h"

namespace engine {

class JsonObject {
 public:
  // Which JSON values a number reader accepts.
  enum class NumberForm {
    JsonNumber,               // a JSON number only ("5" as a string is refused)
    JsonNumberOrNumericText,  // also a JSON string holding a decimal number ("5", "2.5")
  };

  // An invalid object (no fields).
  JsonObject() = default;

  // --- Parsing ---
  // Parses `text`; a parse failure or a top that is not an object gives an invalid
  // object and, when `error` is given, the reason (cleared on success).
  static JsonObject Parse(std::string_view text, std::string* error = nullptr);
  // Wraps a node; valid when the node is an object.
  static JsonObject FromNode(const JsonNode& node);

  bool IsValid() const { return node_.IsObject(); }
  explicit operator bool() const { return IsValid(); }

  // --- Fields ---
  // True when the field exists and is not JSON null.
  bool Has(std::string_view name) const;
  // The field as a node (missing node when absent), for anything the typed readers
  // below do not cover.
  JsonNode Field(std::string_view name) const { return node_[name]; }
  // A field that is itself an object (invalid when absent or of another type).
  JsonObject Object(std::string_view name) const { return FromNode(node_[name]); }

  // A JSON string field's text.
  std::optional<std::string> Text(std::string_view name, std::string* error = nullptr) const;
  // A number field, read independently of the locale.
  std::optional<double> Number(std::string_view name, NumberForm form = NumberForm::JsonNumber,
                               std::string* error = nullptr) const;
  // A whole-number field: 12 and 12.0 are whole, 12.5 is refused, as is any value
  // outside the int64 range. Range checks narrower than int64 are the caller's.
  std::optional<std::int64_t> Integer(std::string_view name, NumberForm form = NumberForm::JsonNumber,
                                      std::string* error = nullptr) const;

  // --- Writing ---
  // Compact JSON text of the object ("null" when invalid).
  std::string ToString() const { return node_.ToString(); }
  const JsonNode& Node() const { return node_; }

 private:
  explicit JsonObject(JsonNode node) : node_(std::move(node)) {}
  JsonNode node_;
};

}  // namespace engine
