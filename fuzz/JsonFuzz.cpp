// The JSON node, object and text readers and the text codec on one text: what each
// accepts is written back and read again to the same thing; what it refuses gives a
// reason and nothing else.
#include <cmath>
#include <vector>

#include "engine/format/JsonCodec.h"
#include "engine/format/JsonNode.h"
#include "engine/format/JsonObject.h"
#include "engine/format/JsonText.h"
#include "engine/base/UnicodeText.h"
#include "fuzz/FuzzTarget.h"

namespace {

using engine::JsonNode;

// Reads every node of the tree the ways a caller may (a bounded number of them).
void Walk(const JsonNode& root) {
  // An explicit stack replaces recursion, so a deeply nested text does not use up the call stack
  // here.
  std::vector<JsonNode> pending{root};
  // The budget is spent per node visited, so a very wide tree is checked for its first 10000 nodes
  // and the rest is left.
  for (int budget = 10000; !pending.empty() && budget > 0; --budget) {
    const JsonNode node = pending.back();
    pending.pop_back();
    (void)node.Value();
    (void)node.AsInt();
    (void)node.AsLong();
    (void)node.AsFloat();
    (void)node.AsBool();
    const double d = node.AsDouble();
    // Only NaN is refused here; an infinite value passes.
    FUZZ_CHECK(!std::isnan(d), "a node reads as NaN");
    const std::size_t count = node.Count();
    FUZZ_CHECK(node.IsArray() || node.IsObject() || count == 0, "a scalar with members");
    if (node.IsObject()) {
      const auto keys = node.Keys();
      // The sizes must agree before keys is indexed by a position below count.
      FUZZ_CHECK(keys.size() == count, "member names and count differ");
      for (std::size_t i = 0; i < count; ++i) {
        // Access by position has to follow the same order as the list of names.
        FUZZ_CHECK(node.KeyAt(i) == keys[i], "member name by position differs");
        FUZZ_CHECK(node.HasMember(keys[i]), "a listed member is not there");
      }
    }
    for (std::size_t i = 0; i < count; ++i) pending.push_back(node.At(i));
    // The valid positions are 0 to count - 1, so this asks for the first one past the end. For a
    // scalar count is 0, and even At(0) must be missing.
    FUZZ_CHECK(node.At(count).IsMissing(), "a member past the end");
  }
}

void CheckNodeReader(std::string_view text) {
  std::string error;
  const JsonNode root = JsonNode::Parse(text, &error);
  // A missing root is how the reader reports a refusal, and it has to come with a reason.
  if (root.IsMissing()) {
    FUZZ_CHECK(!error.empty(), "a refused text without a reason");
    return;
  }
  FUZZ_CHECK(error.empty(), "an accepted text with a reason");
  FUZZ_CHECK(text.find('\0') == std::string_view::npos, "a text with a NUL byte was taken");
  Walk(root);
  // The written text is not compared with the input, whose spacing may differ. What must hold is
  // that reading the written text and writing it once more gives the same text.
  const std::string written = root.ToString();
  std::string again;
  const JsonNode reread = JsonNode::Parse(written, &again);
  FUZZ_CHECK(!reread.IsMissing(), "the node reader's own text does not read back: " + again);
  FUZZ_CHECK(reread.ToString() == written, "the node reader's text changes on a second round");
}

void CheckObjectReader(std::string_view text) {
  std::string error;
  const engine::JsonObject object = engine::JsonObject::Parse(text, &error);
  // Both readers must agree on which texts are objects. For [1] the node reader gives an array, so
  // the object reader has to refuse it and, by the next check, say why.
  FUZZ_CHECK(object.IsValid() == JsonNode::Parse(text).IsObject(), "the object reader and the node reader disagree");
  FUZZ_CHECK(object.IsValid() == error.empty(), "validity and reason disagree");
  if (!object) return;
  using Form = engine::JsonObject::NumberForm;
  for (const std::string& key : object.Node().Keys()) {
    // Each field is asked for in both number forms, and in each form there must be either a number
    // or a reason, never both.
    for (Form form : {Form::JsonNumber, Form::JsonNumberOrNumericText}) {
      std::string why;
      const auto number = object.Number(key, form, &why);
      FUZZ_CHECK(number.has_value() == why.empty(), "a number field with a reason, or none without");
      const auto whole = object.Integer(key, form);
      if (whole) {
        // A whole number implies a number. They are compared as doubles, so past 2^53 the whole
        // number is rounded first: 9007199254740993 becomes 9007199254740992.
        FUZZ_CHECK(number && *number == static_cast<double>(*whole), "a whole number that is not its number");
      }
    }
    std::string why;
    const auto text = object.Text(key, &why);
    FUZZ_CHECK(text.has_value() == why.empty(), "a text field with a reason, or none without");
    FUZZ_CHECK(!text || object.Field(key).IsString(), "a text from a field that is not a string");
    (void)object.Has(key);
    (void)object.Object(key);
  }
}

void CheckTextReaders(std::string_view text) {
  using engine::JsonText;
  (void)JsonText::NestingDepth(text);
  // The value has to survive the round trip, not its spelling, so the text made by Number may
  // differ from the one read.
  if (const auto number = JsonText::ParseNumber(text)) {
    FUZZ_CHECK(std::isfinite(*number), "a number text read as a value that is not finite");
    const auto again = JsonText::ParseNumber(JsonText::Number(*number));
    FUZZ_CHECK(again && *again == *number, "a number does not read back from its text");
  }
  // Checked apart from the number above, because a whole number has its own reader and its value
  // is compared without going through a double.
  if (const auto whole = JsonText::ParseInteger(text)) {
    const auto again = JsonText::ParseInteger(JsonText::Number(*whole));
    FUZZ_CHECK(again && *again == *whole, "a whole number does not read back from its text");
  }
  // Quoting a valid text gives a JSON string holding it.
  if (engine::UnicodeText::IsValidUtf8(text)) {
    const JsonNode quoted = JsonNode::Parse(JsonText::Quoted(text));
    FUZZ_CHECK(quoted.IsString() && quoted.Value() == text, "a quoted text does not read back");
  }
}

// Equal, where a whole fraction may come back as a whole number: the codec writes 2.0
// as "2" (numbers are laid out as JavaScript writes them), which then reads as the int 2.
bool SameValue(const engine::JsonValue& a, const engine::JsonValue& b) {
  // This has to come before the type test, which would tell an int 2 from a double 2.0 and call
  // them different.
  if (a.IsNumber() && b.IsNumber()) return *a.NumberValue() == *b.NumberValue();
  // From here on both values have the same type, so the Get calls on b below ask for the type it
  // holds.
  if (a.Type() != b.Type()) return false;
  if (const auto* list = a.GetIf<engine::JsonList>()) {
    const auto& other = b.Get<engine::JsonList>();
    if (list->size() != other.size()) return false;
    for (size_t i = 0; i < list->size(); ++i)
      if (!SameValue((*list)[i], other[i])) return false;
    return true;
  }
  if (const auto* dict = a.GetIf<engine::JsonDict>()) {
    const auto& other = b.Get<engine::JsonDict>();
    if (dict->size() != other.size()) return false;
    // Both dictionaries are walked side by side, so their members must also come in the same
    // order. The equal sizes keep y from running past its end.
    for (auto x = dict->begin(), y = other.begin(); x != dict->end(); ++x, ++y)
      if (x->first != y->first || !SameValue(x->second, y->second)) return false;
    return true;
  }
  // Lists, dictionaries and pairs of numbers have been dealt with above, so plain equality decides
  // the other types.
  return a == b;
}

void CheckCodec(std::string_view text) {
  std::string error;
  const engine::JsonValue value = engine::JsonCodec::Deserialize(text, &error);
  // The error text decides, not the value: the valid text null also gives a null value, so a null
  // alone does not mean a refusal.
  if (!error.empty()) {
    FUZZ_CHECK(value.IsNull(), "a refused text left a value");
    return;
  }
  const std::string written = engine::JsonCodec::Serialize(value);
  std::string again;
  const engine::JsonValue reread = engine::JsonCodec::Deserialize(written, &again);
  // Whatever the codec writes it must also accept, so any reason given for its own text is a
  // failure.
  FUZZ_CHECK(again.empty(), "the codec's own text does not read back: " + again);
  FUZZ_CHECK(SameValue(reread, value), "the codec's text reads back as another value");
}

}  // namespace

// All four checks get the same bytes and none passes a result to the next, so a text refused by
// one reader is still tried on the others.
GL_FUZZ_TARGET(JsonFuzz) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::AsText(data);
  CheckNodeReader(text);
  CheckObjectReader(text);
  CheckTextReaders(text);
  CheckCodec(text);
}
