/*
 * Checks the JSON tree node from parsing through access and conversion to writing. A table drives
 * the conversions: the text of a row is wrapped as member v of an object, looked up again and
 * compared in every form. The remaining tests walk chains of lookups that may lead nowhere,
 * positions in objects, compact output, parse errors, the nesting limit and the lifetime of nodes.
 * Failure has two routes, a missing node with a reason in the caller's string, or an exception
 * from ParseOrThrow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/format/JsonNode.h"

namespace {

using engine::JsonKind;
using engine::JsonNode;

// Expected where a number is too large for the type: 3000000000 gives this from AsInt, while
// AsLong still holds it exactly.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();

// The conversion table of the header, row by row. `json` is the member's JSON text;
// null stands for a member that is not there at all.
struct Row {
  const char* json;
  JsonKind kind;
  // Numbers are rewritten, not echoed: 1.0 becomes "1" and 1E21 becomes "1e+21". Null, arrays and
  // objects have an empty value.
  const char* value;
  // Fractions are cut toward zero, so -30.9 gives -30, and a text holding a number converts as
  // well, with blanks around it allowed.
  int asInt;
  // The text "9007199254740993" is kept exact here, although as a double it rounds to
  // 9007199254740992.
  std::int64_t asLong;
  double asDouble;
  // A number is true unless it is 0, even 0.8 whose integer form is 0. A text is true for the word
  // true in either letter case; "1" is false.
  bool asBool;
  // This is JSON text again, so strings keep their quotes and escapes, and a missing node is
  // written as null.
  const char* toString;
};

// clang-format off
const Row kRows[] = {
    // json                 kind               Value()        AsInt    AsLong                AsDouble    AsBool  ToString()
    {nullptr,               JsonKind::Missing, "",            0,       0,                    0,          false,  "null"},
    {"null",                JsonKind::Null,    "",            0,       0,                    0,          false,  "null"},
    {"true",                JsonKind::Bool,    "true",        1,       1,                    1,          true,   "true"},
    {"false",               JsonKind::Bool,    "false",       0,       0,                    0,          false,  "false"},
    {"42",                  JsonKind::Number,  "42",          42,      42,                   42,         true,   "42"},
    {"-7",                  JsonKind::Number,  "-7",          -7,      -7,                   -7,         true,   "-7"},
    {"0",                   JsonKind::Number,  "0",           0,       0,                    0,          false,  "0"},
    {"0.8",                 JsonKind::Number,  "0.8",         0,       0,                    0.8,        true,   "0.8"},
    {"30.9",                JsonKind::Number,  "30.9",        30,      30,                   30.9,       true,   "30.9"},
    {"-30.9",               JsonKind::Number,  "-30.9",       -30,     -30,                  -30.9,      true,   "-30.9"},
    {"1.0",                 JsonKind::Number,  "1",           1,       1,                    1,          true,   "1"},
    {"0.0",                 JsonKind::Number,  "0",           0,       0,                    0,          false,  "0"},
    {"1E21",                JsonKind::Number,  "1e+21",       kIntMax, kLongMax,             1e21,       true,   "1e+21"},
    {"3000000000",          JsonKind::Number,  "3000000000",  kIntMax, 3000000000,           3e9,        true,   "3000000000"},
    {"18446744073709551615", JsonKind::Number, "18446744073709551615", kIntMax, kLongMax,    1.8446744073709552e19, true, "18446744073709551615"},
    {"\"12.5\"",            JsonKind::String,  "12.5",        12,      12,                   12.5,       false,  "\"12.5\""},
    {"\"1024\"",            JsonKind::String,  "1024",        1024,    1024,                 1024,       false,  "\"1024\""},
    {"\" -7 \"",            JsonKind::String,  " -7 ",        -7,      -7,                   -7,         false,  "\" -7 \""},
    {"\"9007199254740993\"", JsonKind::String, "9007199254740993", kIntMax, 9007199254740993, 9007199254740992.0, false, "\"9007199254740993\""},
    {"\"abc\"",             JsonKind::String,  "abc",         0,       0,                    0,          false,  "\"abc\""},
    {"\"1,5\"",             JsonKind::String,  "1,5",         0,       0,                    0,          false,  "\"1,5\""},
    {"\"\"",                JsonKind::String,  "",            0,       0,                    0,          false,  "\"\""},
    {"\"TRUE\"",            JsonKind::String,  "TRUE",        0,       0,                    0,          true,   "\"TRUE\""},
    {"\"true\"",            JsonKind::String,  "true",        0,       0,                    0,          true,   "\"true\""},
    {"\"False\"",           JsonKind::String,  "False",       0,       0,                    0,          false,  "\"False\""},
    {"\"1\"",               JsonKind::String,  "1",           1,       1,                    1,          false,  "\"1\""},
    {"\"null\"",            JsonKind::String,  "null",        0,       0,                    0,          false,  "\"null\""},
    {"\"a\\\"b\\n\"",       JsonKind::String,  "a\"b\n",      0,       0,                    0,          false,  "\"a\\\"b\\n\""},
    {"[1, 2]",              JsonKind::Array,   "",            0,       0,                    0,          false,  "[1,2]"},
    {"[]",                  JsonKind::Array,   "",            0,       0,                    0,          false,  "[]"},
    {"{\"a\" : 1}",         JsonKind::Object,  "",            0,       0,                    0,          false,  "{\"a\":1}"},
    {"{}",                  JsonKind::Object,  "",            0,       0,                    0,          false,  "{}"},
};
// clang-format on

TEST(JsonNode, ConversionTable) {
  for (const Row& row : kRows) {
    const std::string label = row.json ? row.json : "(missing)";
    // Row "42" parses {"v":42}; the null row parses {}, so that the lookup of v finds no member.
    JsonNode root = JsonNode::Parse(row.json ? std::string("{\"v\":") + row.json + "}" : "{}");
    ASSERT_TRUE(root.IsObject()) << label;
    JsonNode node = root["v"];
    EXPECT_EQ(node.Kind(), row.kind) << label;
    // A missing node counts as null too; IsMissing is what tells the two apart.
    EXPECT_EQ(node.IsNull(), row.kind == JsonKind::Null || row.kind == JsonKind::Missing) << label;
    EXPECT_EQ(node.IsMissing(), row.kind == JsonKind::Missing) << label;
    EXPECT_EQ(node.Value(), row.value) << label;
    EXPECT_EQ(node.AsInt(), row.asInt) << label;
    EXPECT_EQ(node.AsLong(), row.asLong) << label;
    EXPECT_DOUBLE_EQ(node.AsDouble(), row.asDouble) << label;
    EXPECT_FLOAT_EQ(node.AsFloat(), static_cast<float>(row.asDouble)) << label;
    EXPECT_EQ(node.AsBool(), row.asBool) << label;
    EXPECT_EQ(node.ToString(), row.toString) << label;
  }
}

TEST(JsonNode, KindTestsTellTypesApartForWarnings) {
  JsonNode n = JsonNode::Parse(R"({"s":"x","n":1,"b":false,"o":{},"a":[],"z":null})");
  EXPECT_TRUE(n["s"].IsString());
  EXPECT_TRUE(n["n"].IsNumber());
  EXPECT_TRUE(n["b"].IsBool());
  EXPECT_TRUE(n["o"].IsObject());
  EXPECT_TRUE(n["a"].IsArray());
  EXPECT_TRUE(n["z"].IsNull());
  EXPECT_FALSE(n["z"].IsMissing());
  EXPECT_FALSE(n["s"].IsNumber());
  EXPECT_EQ(n["o"].KindName(), "object");
  EXPECT_EQ(n["gone"].KindName(), "missing");
}

TEST(JsonNode, MissingMembersChainSafely) {
  JsonNode root = JsonNode::Parse(R"({"offers":{"config":{"list":[10,20]}},"text":"abc"})");
  EXPECT_EQ(root["offers"]["config"]["list"][1].AsInt(), 20);

  // The path breaks at nope; the later steps by key and by position each start from a missing node
  // and give another.
  JsonNode deep = root["offers"]["nope"]["deeper"][3]["x"];
  EXPECT_TRUE(deep.IsMissing());
  EXPECT_TRUE(deep.IsNull());
  EXPECT_EQ(deep.ToString(), "null");
  EXPECT_EQ(deep.Count(), 0u);
  EXPECT_FALSE(deep.AsBool());

  // Indexing values that have no members, and positions out of range.
  EXPECT_TRUE(root["text"]["a"].IsMissing());
  // A position in a string does not pick a character.
  EXPECT_TRUE(root["text"][0].IsMissing());
  EXPECT_TRUE(root["offers"]["config"]["list"][2].IsMissing());
  EXPECT_TRUE(root["offers"]["config"]["list"][-1].IsMissing());
  EXPECT_TRUE(JsonNode()["a"][0].IsMissing());
  EXPECT_FALSE(root.HasMember("gone"));
  EXPECT_TRUE(root.HasMember("text"));
}

TEST(JsonNode, ObjectsKeepTextOrderForPositionalAccess) {
  // Keys deliberately out of alphabetical order: the position is the written one.
  JsonNode root =
      JsonNode::Parse(R"({"zeta":{"version":"3"},"alpha":{"version":"1"},"mid":{"version":"2"}})");
  ASSERT_EQ(root.Count(), 3u);
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(root[0]["version"].Value(), "3");
  EXPECT_EQ(root[std::size_t{2}]["version"].Value(), "2");
  EXPECT_EQ(root.KeyAt(1), "alpha");
  // Position 3 is one past the last key and gives an empty text rather than an error.
  EXPECT_EQ(root.KeyAt(3), "");
  EXPECT_TRUE(root[3].IsMissing());
  EXPECT_EQ(root.ToString(), R"({"zeta":{"version":"3"},"alpha":{"version":"1"},"mid":{"version":"2"}})");

  // A key written twice keeps its first place and its last value.
  JsonNode dup = JsonNode::Parse(R"({"a":1,"b":2,"a":3})");
  EXPECT_EQ(dup.Count(), 2u);
  EXPECT_EQ(dup.ToString(), R"({"a":3,"b":2})");
}

TEST(JsonNode, ToStringIsCompactAndEscapesStrings) {
  JsonNode root = JsonNode::Parse(
      "[ {\"provider\" : \"offers\", \"meta\": { }} , \"tab\\tquote\\\"\\u0001\", \"\xc3\xa9\\u00e9\", "
      "-0.5e2 ]");
  EXPECT_EQ(root.ToString(),
            "[{\"provider\":\"offers\",\"meta\":{}},\"tab\\tquote\\\"\\u0001\",\"\xc3\xa9\xc3\xa9\",-50]");
  // A text round trip: parsing the written text gives the same text again.
  EXPECT_EQ(JsonNode::Parse(root.ToString()).ToString(), root.ToString());
}

TEST(JsonNode, ParseFailuresGiveTheMissingNodeAndAReason) {
  // The last text holds the byte ff, which cannot occur in UTF-8. A text of blanks fails just like
  // an empty one.
  for (const char* bad : {"", "   ", "{", "{\"a\":}", "[1,]", "tru", "{'a':1}", "{\"a\":1} x", "\"\xff\""}) {
    std::string error = "stale";
    JsonNode node = JsonNode::Parse(bad, &error);
    EXPECT_TRUE(node.IsMissing()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    // The nlohmann json library starts its messages with this tag; the reason given to callers
    // must be free of it.
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    EXPECT_THROW(JsonNode::ParseOrThrow(bad), engine::JsonParseError) << bad;
  }
  // The stale text proves that a failure overwrites what the caller's string held.
  std::string error = "stale";
  EXPECT_EQ(JsonNode::Parse("{\"a\":\n}", &error).ToString(), "null");
  // The fault is the closing brace after the line break, so lines are counted from 1.
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;

  EXPECT_TRUE(JsonNode::Parse("7", &error).IsNumber());
  // Success empties the string, so the message of the parse before does not linger.
  EXPECT_EQ(error, "");
  EXPECT_EQ(JsonNode::ParseOrThrow("[1]").Count(), 1u);
  // Found by fuzzing: the parser took a NUL byte for the end, so this read as 1.
  EXPECT_TRUE(JsonNode::Parse(std::string("1 \0 garbage", 11), &error).IsMissing());
  // The length 11 is passed above because a plain literal would end at its NUL. Bytes are counted
  // from 0: the digit, the blank, then the NUL at 2.
  EXPECT_EQ(error, "a NUL byte at byte 2 is not JSON");
}

TEST(JsonNode, RefusesNestingBeyondTheLimitInsteadOfOverflowingTheStack) {
  const int limit = JsonNode::kMaxDepth;
  std::string ok = std::string(limit, '[') + std::string(limit, ']');
  EXPECT_TRUE(JsonNode::Parse(ok).IsArray());
  // Writing has to manage the full depth as well as parsing.
  EXPECT_EQ(JsonNode::Parse(ok).ToString(), ok);

  std::string error;
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_TRUE(JsonNode::Parse(deep, &error).IsMissing());
  EXPECT_NE(error.find("nesting"), std::string::npos) << error;
}

TEST(JsonNode, NodesOutliveTheirRootAndText) {
  JsonNode inner;
  {
    std::string text = R"({"a":{"b":["kept"]}})";
    JsonNode root = JsonNode::Parse(text);
    inner = root["a"]["b"];
    // Overwriting the characters in place exposes a node that still pointed into the text: it
    // would read x's instead of kept.
    text.assign(text.size(), 'x');
  }
  EXPECT_EQ(inner[0].Value(), "kept");
  JsonNode copy = inner;
  // Reassigning one handle must leave the other's data alive.
  inner = JsonNode();
  EXPECT_EQ(copy.ToString(), R"(["kept"])");
}

}  // namespace
