/*
 * Gives typed access to the fields of one JSON object, with a one-line reason when a field cannot
 * be used. Parse and FromNode keep a node only if it is an object; otherwise the missing node is
 * held and later lookups find nothing. Text, Number and Integer use TypedField to sort out absence
 * and wrong kind, then convert. They write `error` only on failure, so an old message survives a
 * successful read.
 */
#include "engine/format/JsonObject.h"

#include <cmath>

#include "engine/format/JsonText.h"

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// "a string", "an array", "null".
std::string Described(const JsonNode& node) {
  // Covers the missing node as well, so the article below is chosen among real kinds, of which
  // only array and object need "an".
  if (node.IsNull()) return "null";
  std::string kind = node.KindName();
  return (kind[0] == 'a' || kind[0] == 'o' ? "an " : "a ") + kind;
}

// The field when it has the wanted kind; otherwise the missing node and the reason.
JsonNode TypedField(const JsonNode& object, std::string_view name, bool (JsonNode::*isWanted)() const,
                    const char* wanted, std::string* error) {
  JsonNode field = object[name];
  if (field.IsMissing()) {
    SetError(error, "no member '" + std::string(name) + "'");
    return JsonNode();
  }
  // JSON null fails the predicate too: {"size":null} read as a number reports "member 'size' is
  // null, not a number".
  if (!(field.*isWanted)()) {
    SetError(error, "member '" + std::string(name) + "' is " + Described(field) + ", not " + wanted);
    return JsonNode();
  }
  return field;
}

}  // namespace

JsonObject JsonObject::Parse(std::string_view text, std::string* error) {
  JsonNode node = JsonNode::Parse(text, error);
  // JsonNode::Parse has already set the reason. The text "null" is not missing and gets its
  // message from the next check.
  if (node.IsMissing()) return JsonObject();
  if (!node.IsObject()) {
    SetError(error, "the JSON text is " + Described(node) + ", not an object");
    return JsonObject();
  }
  return JsonObject(std::move(node));
}

JsonObject JsonObject::FromNode(const JsonNode& node) {
  return node.IsObject() ? JsonObject(node) : JsonObject();
}

// Stricter than JsonNode::HasMember, which counts a member holding null.
bool JsonObject::Has(std::string_view name) const { return !node_[name].IsNull(); }

std::optional<std::string> JsonObject::Text(std::string_view name, std::string* error) const {
  JsonNode field = TypedField(node_, name, &JsonNode::IsString, "a string", error);
  if (field.IsMissing()) return std::nullopt;
  return field.Value();
}

std::optional<double> JsonObject::Number(std::string_view name, NumberForm form, std::string* error) const {
  // Only strings branch off here; a missing or otherwise typed member falls through to TypedField,
  // which words the reason.
  if (form == NumberForm::JsonNumberOrNumericText && node_[name].IsString()) {
    auto value = JsonText::ParseNumber(node_[name].Value());
    if (!value) SetError(error, "member '" + std::string(name) + "' is a text that is not a number");
    return value;
  }
  JsonNode field = TypedField(node_, name, &JsonNode::IsNumber, "a number", error);
  if (field.IsMissing()) return std::nullopt;
  return field.AsDouble();
}

std::optional<std::int64_t> JsonObject::Integer(std::string_view name, NumberForm form,
                                                std::string* error) const {
  const std::string notWhole = "member '" + std::string(name) + "' is not a whole number in the int64 range";
  if (form == NumberForm::JsonNumberOrNumericText && node_[name].IsString()) {
    auto value = JsonText::ParseInteger(node_[name].Value());
    if (!value) SetError(error, notWhole);
    return value;
  }
  JsonNode field = TypedField(node_, name, &JsonNode::IsNumber, "a number", error);
  if (field.IsMissing()) return std::nullopt;
  // The node's own text is exact for integers and the shortest round trip for
  // fractions, so reading it back keeps big integers whole.
  auto value = JsonText::ParseInteger(field.Value());
  // 12.0 has the text "12" and passes; 12.5 is not whole, and 9223372036854775808 is one past the
  // int64 maximum, so both are refused.
  if (!value) SetError(error, notWhole);
  return value;
}

}  // namespace engine
