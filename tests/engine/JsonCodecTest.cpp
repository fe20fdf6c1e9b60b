/*
 * Checks decoding JSON text into JsonValue, typed reads, writing back with Serialize, and the
 * looser WriteLogObject form. A failed decode gives null plus an error text, and since the valid
 * text null also decodes to null, only the error tells the two apart. Dictionaries keep the order
 * in which keys first appeared, which lets the tests compare whole output strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/format/JsonCodec.h"

namespace {

using engine::JsonCodec;
using engine::JsonDict;
using engine::JsonList;
using engine::JsonType;
using engine::JsonValue;

TEST(JsonCodec, DecodesEachJsonTypeAndKeepsWholeNumbersApartFromFractions) {
  struct Case {
    const char* text;
    JsonValue expected;
  };
  // A number is an integer only if it has no fraction or exponent and fits int64, so "1.0" and
  // "1e2" become doubles. 9223372036854775807 is the last integer; one more turns into a double
  // and is not refused.
  const Case cases[] = {
      {"1", JsonValue(1)},
      {"-5", JsonValue(-5)},
      {"1.0", JsonValue(1.0)},
      {"1e2", JsonValue(100.0)},
      {"-0.25", JsonValue(-0.25)},
      {"9223372036854775807", JsonValue(std::int64_t{9223372036854775807})},
      {"9223372036854775808", JsonValue(9223372036854775808.0)},  // beyond int64: a double
      {"18446744073709551616", JsonValue(18446744073709551616.0)},
      {"true", JsonValue(true)},
      {"false", JsonValue(false)},
      {"null", JsonValue()},
      {"\"t\\u00e9xt\\n\"", JsonValue("t\xc3\xa9xt\n")},
      {"[1, \"a\", [], {}]", JsonValue(JsonList{1, "a", JsonList{}, JsonDict{}})},
      {R"({"b":{"c":[true,null]},"a":2.5})",
       JsonValue(JsonDict{{"b", JsonDict{{"c", JsonList{true, nullptr}}}}, {"a", 2.5}})},
  };
  for (const auto& c : cases) {
    // Starts filled so that the check below proves a successful decode clears an old error.
    std::string error = "stale";
    JsonValue v = JsonCodec::Deserialize(c.text, &error);
    EXPECT_EQ(v, c.expected) << c.text << " decoded as " << JsonCodec::Serialize(v);
    EXPECT_EQ(v.Type(), c.expected.Type()) << c.text;
    EXPECT_EQ(error, "") << c.text;
  }
  EXPECT_NE(JsonValue(1), JsonValue(1.0));
}

TEST(JsonCodec, FailuresDecodeToNullWithAReason) {
  // The cases are empty text, an unclosed object, a missing comma, a missing colon, a cut-off
  // literal, a leading zero, a surplus brace and an unknown escape.
  for (const char* bad : {"", "{", "[1 2]", "{\"a\" 1}", "nul", "01", "{\"a\":1}}", "\"\\x\""}) {
    std::string error;
    JsonValue v = JsonCodec::Deserialize(bad, &error);
    EXPECT_TRUE(v.IsNull()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  std::string error;
  // The brackets balance, so only the depth of 600 can be the reason for refusal.
  EXPECT_TRUE(JsonCodec::Deserialize(std::string(600, '[') + std::string(600, ']'), &error).IsNull());
  EXPECT_NE(error.find("nesting"), std::string::npos);
  // The explicit length 9 keeps the bytes after the NUL, where the plain constructor would stop.
  // The object takes bytes 0 to 6, so the NUL sits at byte 7.
  EXPECT_TRUE(JsonCodec::Deserialize(std::string("{\"a\":1}\0{", 9), &error).IsNull());
  EXPECT_EQ(error, "a NUL byte at byte 7 is not JSON");
}

TEST(JsonCodec, DecodedDictionariesKeepTextOrder) {
  JsonValue v = JsonCodec::Deserialize(R"({"zeta":1,"alpha":2,"mid":3,"alpha":4})");
  const JsonDict& dict = v.Get<JsonDict>();
  std::vector<std::string> keys;
  for (const auto& [key, value] : dict) keys.push_back(key);
  // The repeated "alpha" keeps its first place in the order but takes its last value, 4.
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(*v.Find("alpha"), JsonValue(4));  // a repeated key keeps its last value
  EXPECT_EQ(v.Find("nope"), nullptr);
  // Find on a value that is not a dictionary gives a null pointer, just as for an absent key, so
  // the result must be checked before use.
  EXPECT_EQ(JsonValue(3).Find("a"), nullptr);
}

TEST(JsonCodec, TypedReadsAndTheirErrors) {
  JsonValue v = JsonCodec::Deserialize(R"({"event":"shown","count":2,"rate":0.5,"on":true,"x":null})");
  EXPECT_EQ(v.Find("event")->Get<std::string>(), "shown");
  // GetIf wants the exact stored type, so an integer is not offered as a double. NumberValue
  // accepts both kinds of number and returns a double, but gives nothing for a bool.
  ASSERT_NE(v.Find("count")->GetIf<std::int64_t>(), nullptr);
  EXPECT_EQ(v.Find("count")->GetIf<double>(), nullptr);
  EXPECT_EQ(v.Find("count")->NumberValue(), 2.0);
  EXPECT_EQ(v.Find("rate")->NumberValue(), 0.5);
  EXPECT_EQ(v.Find("on")->NumberValue(), std::nullopt);
  EXPECT_EQ(v.Find("event")->GetIf<bool>(), nullptr);
  // Get throws where GetIf gives a null pointer, and its message names both the wanted and the
  // stored type.
  try {
    (void)v.Find("count")->Get<std::string>();
    FAIL() << "no throw";
  } catch (const engine::JsonTypeError& e) {
    EXPECT_STREQ(e.what(), "a string was expected, the value is an integer");
  }
  try {
    (void)v.Find("x")->Get<JsonDict>();
    FAIL() << "no throw";
  } catch (const engine::JsonTypeError& e) {
    EXPECT_STREQ(e.what(), "a dictionary was expected, the value is null");
  }
}

TEST(JsonCodec, SerializeWritesStandardJsonInTheLogLayout) {
  JsonValue v = JsonDict{
      {"name", "a\"b\\c\x01"}, {"n", 3},          {"f", 0.8},
      {"whole", 2.0},          {"big", 1e21},     {"nan", std::nan("")},
      {"ok", false},           {"none", nullptr}, {"list", JsonList{1, "x", JsonList{}}},
      {"empty", JsonDict{}},
  };
  EXPECT_EQ(JsonCodec::Serialize(v),
            R"({"name":"a\"b\\c\u0001", "n":3, "f":0.8, "whole":2, "big":1e+21, "nan":null, "ok":false, )"
            R"("none":null, "list":[1, "x", []], "empty":{}})");
  EXPECT_EQ(JsonCodec::Serialize(JsonValue("solo")), "\"solo\"");
  EXPECT_EQ(JsonCodec::Serialize(JsonValue()), "null");
}

TEST(JsonCodec, RoundTripKeepsValueAndOrder) {
  const char* text = R"({"z":[1,2.5,"t\u00e9",{"k":null}],"a":{"nested":true},"m":-9223372036854775808})";
  JsonValue v = JsonCodec::Deserialize(text);
  ASSERT_TRUE(v.IsDict());
  std::string written = JsonCodec::Serialize(v);
  EXPECT_EQ(JsonCodec::Deserialize(written), v);
  EXPECT_EQ(
      written,
      "{\"z\":[1, 2.5, \"t\xc3\xa9\", {\"k\":null}], \"a\":{\"nested\":true}, \"m\":-9223372036854775808}");
}

TEST(JsonCodec, LogObjectFollowsTheLogLineRuleExactly) {
  // Members are a vector of pairs, so the table controls the order in which they are written.
  struct Case {
    std::vector<std::pair<std::string, std::string>> members;
    std::string expected;
  };
  const Case cases[] = {
      {{}, "{}"},
      {{{"level", "5"}}, R"({"level":"5"})"},
      {{{"b", "2"}, {"a", "1"}}, R"({"b":"2", "a":"1"})"},  // the given order, not sorted
      {{{"k", "q\"b\\"}}, R"({"k":"q\"b\\"})"},
      {{{"ctl", "\b\t\n\f\r"}}, R"({"ctl":"\b\t\n\f\r"})"},
      // Other control characters and non-ASCII letters are written as they are.
      {{{"raw", std::string("\x01\x1f/\x7f")}}, std::string("{\"raw\":\"\x01\x1f/\x7f\"}")},
      {{{"\xd0\xb8\xd0\xbc\xd1\x8f", "\xd0\x9c\xd0\xb8\xd1\x80"}},
       "{\"\xd0\xb8\xd0\xbc\xd1\x8f\":\"\xd0\x9c\xd0\xb8\xd1\x80\"}"},
      {{{"tab\tkey", ""}}, R"({"tab\tkey":""})"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonCodec::WriteLogObject(c.members), c.expected);

  // A hash table is written in its own iteration order.
  std::unordered_map<std::string, std::string> table{{"one", "1"}, {"two", "2"}, {"three", "3"}};
  // The order of an unordered_map is unspecified, so the expected text is built by walking the
  // same unchanged table. It starts as "{", one character long, so the size test puts a separator
  // before each entry but the first.
  std::string expected = "{";
  for (const auto& [k, v] : table) expected += (expected.size() > 1 ? ", \"" : "\"") + k + "\":\"" + v + "\"";
  expected += "}";
  EXPECT_EQ(JsonCodec::WriteLogObject(table), expected);

  // Absent texts are null; dictionaries of values use the same rule.
  std::vector<std::pair<std::string, std::optional<std::string>>> social{
      {"gender", std::nullopt}, {"birthday", "1990:03:07"}, {"age", std::nullopt}};
  EXPECT_EQ(JsonCodec::WriteLogObject(social), R"({"gender":null, "birthday":"1990:03:07", "age":null})");
  // Typed values keep their form, so the number 1 has no quotes, and the raw \x02 is not escaped
  // as Serialize would do.
  EXPECT_EQ(JsonCodec::WriteLogObject(JsonDict{{"n", 1}, {"t", std::string("a\x02")}}),
            std::string("{\"n\":1, \"t\":\"a\x02\"}"));
}

TEST(JsonCodec, DictionaryEditsKeepPlaces) {
  // The second "a" overwrites the first in place, which leaves two entries with "a" still in
  // front.
  JsonDict d{{"a", 1}, {"b", 2}, {"a", 3}};
  EXPECT_EQ(d.size(), 2u);
  EXPECT_EQ(JsonCodec::Serialize(d), R"({"a":3, "b":2})");
  // Set and operator[] follow one rule: an existing key changes its value where it stands, a new
  // one goes to the end.
  d.Set("b", "two");
  d.Set("c", true);
  d["d"] = JsonList{};
  d["a"] = nullptr;
  EXPECT_EQ(JsonCodec::Serialize(d), R"({"a":null, "b":"two", "c":true, "d":[]})");
  // Remove tells whether the key was there, so the second call returns false; the other entries
  // keep their order.
  EXPECT_TRUE(d.Remove("b"));
  EXPECT_FALSE(d.Remove("b"));
  EXPECT_FALSE(d.Contains("b"));
  EXPECT_EQ(JsonCodec::Serialize(d), R"({"a":null, "c":true, "d":[]})");
}

}  // namespace
