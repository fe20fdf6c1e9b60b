/*
 * Checks an object view that answers each typed read with a value or with nothing plus a reason.
 * Parsing accepts an object at the top and nothing else; an invalid object still answers, with
 * nothing. Field reads are driven by a table that tries Number and Integer on the same member.
 * Nested objects are reached by chained Object calls, which need no test between steps.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/format/JsonObject.h"

namespace {

using engine::JsonObject;
using Form = engine::JsonObject::NumberForm;

TEST(JsonObject, OnlyAnObjectAtTheTopIsValid) {
  std::string error;
  EXPECT_TRUE(JsonObject::Parse(R"({"a":1})", &error).IsValid());
  EXPECT_EQ(error, "");
  for (const char* text : {"[1]", "3", "\"x\"", "null", "{", ""}) {
    error.clear();
    JsonObject o = JsonObject::Parse(text, &error);
    EXPECT_FALSE(o) << text;
    EXPECT_FALSE(error.empty()) << text;
    // Reads on an invalid object are allowed and find no member.
    EXPECT_FALSE(o.Has("a"));
    EXPECT_EQ(o.Text("a"), std::nullopt);
  }
  JsonObject::Parse("[1]", &error);
  EXPECT_EQ(error, "the JSON text is an array, not an object");
}

TEST(JsonObject, TypedFieldsAnswerNothingWithAReason) {
  JsonObject o = JsonObject::Parse(
      R"({"size":"2048","version":3,"checksum":4294967295,"ratio":2.5,"name":"pack","nothing":null,"flag":true})");
  ASSERT_TRUE(o);

  struct Case {
    const char* name;
    // JsonNumber takes a JSON number alone; the other form also takes a string that holds one, so
    // "2048" reads as 2048.
    Form form;
    std::optional<double> number;
    std::optional<std::int64_t> integer;
    // Compared after Number only; for Integer the test checks just that a reason is there when no
    // value is.
    const char* numberError;  // empty when the number reads
  };
  const Case cases[] = {
      {"version", Form::JsonNumber, 3, 3, ""},
      {"checksum", Form::JsonNumber, 4294967295.0, 4294967295, ""},
      {"ratio", Form::JsonNumber, 2.5, std::nullopt, ""},
      {"size", Form::JsonNumber, std::nullopt, std::nullopt, "member 'size' is a string, not a number"},
      {"size", Form::JsonNumberOrNumericText, 2048, 2048, ""},
      {"name", Form::JsonNumberOrNumericText, std::nullopt, std::nullopt,
       "member 'name' is a text that is not a number"},
      {"flag", Form::JsonNumber, std::nullopt, std::nullopt, "member 'flag' is a boolean, not a number"},
      {"nothing", Form::JsonNumber, std::nullopt, std::nullopt, "member 'nothing' is null, not a number"},
      {"absent", Form::JsonNumberOrNumericText, std::nullopt, std::nullopt, "no member 'absent'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(o.Number(c.name, c.form, &error), c.number) << c.name;
    EXPECT_EQ(error, c.numberError) << c.name;
    // Cleared because Integer's outcome is judged by whether this string is empty.
    error.clear();
    EXPECT_EQ(o.Integer(c.name, c.form, &error), c.integer) << c.name;
    // For ratio, 2.5 reads as a number without error but has no whole form, so Integer must add a
    // reason.
    EXPECT_EQ(error.empty(), c.integer.has_value()) << c.name << ": " << error;
  }

  std::string error;
  EXPECT_EQ(o.Text("name", &error), "pack");
  EXPECT_EQ(o.Text("version", &error), std::nullopt);
  EXPECT_EQ(error, "member 'version' is a number, not a string");
  EXPECT_EQ(o.Integer("ratio", Form::JsonNumber, &error), std::nullopt);
  EXPECT_EQ(error, "member 'ratio' is not a whole number in the int64 range");

  EXPECT_TRUE(o.Has("name"));
  EXPECT_FALSE(o.Has("nothing"));  // null does not count as present
  EXPECT_FALSE(o.Has("absent"));
}

TEST(JsonObject, NestedObjectsReadOnTheirOwn) {
  JsonObject root = JsonObject::Parse(
      R"({"offers":{"config":{"CrossPromoSettings":{"timer_options":{"position":"top_left","interval":5}}}}})");
  JsonObject settings = root.Object("offers").Object("config").Object("CrossPromoSettings");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings.Object("timer_options").Text("position"), "top_left");
  EXPECT_EQ(settings.Object("timer_options").Number("interval"), 5);
  EXPECT_FALSE(settings.Object("video_options"));
  // An absent object gives an invalid one, which can itself be asked for a further object.
  EXPECT_FALSE(root.Object("offers").Object("missing").Object("deeper"));
  EXPECT_EQ(settings.ToString(), R"({"timer_options":{"position":"top_left","interval":5}})");
  // Re-reading an object from its own text gives the same object.
  EXPECT_EQ(JsonObject::Parse(settings.ToString()).ToString(), settings.ToString());
}

}  // namespace
