/*
 * Checks the mapping between plain structs and JSON text. Each struct here has a DescribeJson
 * function that lists its fields as name and member pointer; JsonRecord uses that list to write
 * and to read. ToJson follows the order of the list, FromJson builds a new record, and
 * FromJsonOverwrite fills one the caller already has. The reading tests rest on defaults that
 * differ from zero, which show whether a field was set or left alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/format/JsonRecord.h"

namespace records {

struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};
// Lives in the namespace of Colour, where argument-dependent lookup searches when it is given a
// JsonRecordOf<Colour>. The argument is unnamed because its type does the selecting.
inline auto DescribeJson(engine::JsonRecordOf<Colour>) {
  return std::tuple(engine::JsonField("r", &Colour::r), engine::JsonField("g", &Colour::g),
                    engine::JsonField("b", &Colour::b), engine::JsonField("a", &Colour::a));
}

struct Reference {
  int instanceID = 0;
};
inline auto DescribeJson(engine::JsonRecordOf<Reference>) {
  return std::tuple(engine::JsonField("instanceID", &Reference::instanceID));
}

struct Scheme {
  int Id = 1;
  Reference Toggle;
  Colour CountryColor{0.5254902f, 0.7176471f, 0.4862745f, 1};
  Colour BackColor{0.8196079f, 0.9607844f, 1, 1};
};
// The names are the JSON keys and their order is the order of writing; a struct field left out of
// this list would be neither written nor read.
inline auto DescribeJson(engine::JsonRecordOf<Scheme>) {
  return std::tuple(engine::JsonField("Id", &Scheme::Id), engine::JsonField("Toggle", &Scheme::Toggle),
                    engine::JsonField("CountryColor", &Scheme::CountryColor),
                    engine::JsonField("BackColor", &Scheme::BackColor));
}

// Mixes scalars, text and lists, the latter also of records and of lists, so that one record
// exercises the nesting of values.
struct Mixed {
  bool flag = true;
  std::int64_t big = 7;
  std::uint8_t small = 9;
  double precise = 0.5;
  std::string text = "default";
  std::vector<std::string> keys;
  std::vector<int> numbers{1};
  std::vector<Colour> colours;
  std::vector<std::vector<int>> grid;
};
inline auto DescribeJson(engine::JsonRecordOf<Mixed>) {
  return std::tuple(engine::JsonField("flag", &Mixed::flag), engine::JsonField("big", &Mixed::big),
                    engine::JsonField("small", &Mixed::small), engine::JsonField("precise", &Mixed::precise),
                    engine::JsonField("text", &Mixed::text), engine::JsonField("keys", &Mixed::keys),
                    engine::JsonField("numbers", &Mixed::numbers),
                    engine::JsonField("colours", &Mixed::colours), engine::JsonField("grid", &Mixed::grid));
}

}  // namespace records

namespace {

using engine::JsonRecord;
using records::Colour;
using records::Mixed;
using records::Scheme;

TEST(JsonRecord, WritesFieldsInListOrderWithShortestFloats) {
  EXPECT_EQ(
      JsonRecord::ToJson(Scheme{}),
      R"({"Id":1,"Toggle":{"instanceID":0},"CountryColor":{"r":0.5254902,"g":0.7176471,"b":0.4862745,"a":1},)"
      R"("BackColor":{"r":0.8196079,"g":0.9607844,"b":1,"a":1}})");

  Mixed m;
  m.text = "say \"hi\"\n";
  m.keys = {"FR", "DE"};
  m.colours = {Colour{1, 0, 0, 1}};
  m.grid = {{1, 2}, {}};
  // JSON has no infinity, so this is written as null.
  m.precise = std::numeric_limits<double>::infinity();
  EXPECT_EQ(JsonRecord::ToJson(m),
            R"({"flag":true,"big":7,"small":9,"precise":null,"text":"say \"hi\"\n","keys":["FR","DE"],)"
            R"("numbers":[1],"colours":[{"r":1,"g":0,"b":0,"a":1}],"grid":[[1,2],[]]})");
}

TEST(JsonRecord, RoundTripGivesTheSameRecord) {
  Scheme s;
  s.Id = 4;
  s.Toggle.instanceID = -1234;
  s.CountryColor = {0.1f, 0.2f, 0.3f, 0.9f};
  auto back = JsonRecord::FromJson<Scheme>(JsonRecord::ToJson(s));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Id, 4);
  EXPECT_EQ(back->Toggle.instanceID, -1234);
  EXPECT_EQ(back->CountryColor.r, 0.1f);  // exact: the float's own shortest digits read back
  EXPECT_EQ(back->CountryColor.a, 0.9f);
  EXPECT_EQ(JsonRecord::ToJson(*back), JsonRecord::ToJson(s));
}

TEST(JsonRecord, UnknownFieldsAreIgnoredAndMissingOrMistypedFieldsKeepTheirValue) {
  Mixed m;
  // Not the default, so the check on keys below shows the old value surviving.
  m.keys = {"kept"};
  ASSERT_TRUE(JsonRecord::FromJsonOverwrite(
      R"({"unknown":{"deep":[1,2]},"flag":"false","big":12.9,"small":300,"precise":3,"text":null,)"
      R"("numbers":[4,"x",-5.5],"colours":[{"r":0.5},7],"grid":[[1],"no",[2,3]]})",
      m));
  EXPECT_TRUE(m.flag);                                  // a text is not a boolean
  EXPECT_EQ(m.big, 12);                                 // cut toward zero
  EXPECT_EQ(m.small, 255);                              // clamped to the field's range
  EXPECT_EQ(m.precise, 3.0);                            // a whole number fills a double
  EXPECT_EQ(m.text, "default");                         // null keeps the value
  EXPECT_EQ(m.keys, std::vector<std::string>{"kept"});  // missing keeps the value
  // The list is replaced, not extended: the default 1 is gone. The -5.5 is cut to -5.
  EXPECT_EQ(m.numbers, (std::vector<int>{4, 0, -5}));   // a mistyped element is a default one
  ASSERT_EQ(m.colours.size(), 2u);
  EXPECT_EQ(m.colours[0].r, 0.5f);
  EXPECT_EQ(m.colours[0].a, 0.0f);
  // The element 7 is no object, yet it keeps its place as a default Colour.
  EXPECT_EQ(m.colours[1].r, 0.0f);
  EXPECT_EQ(m.grid, (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));

  // A nested record given an object is read into its current value, field by field.
  Scheme s;
  ASSERT_TRUE(JsonRecord::FromJsonOverwrite(R"({"BackColor":{"a":0.25}})", s));
  EXPECT_EQ(s.BackColor.r, 0.8196079f);
  EXPECT_EQ(s.BackColor.a, 0.25f);
}

TEST(JsonRecord, AStoredRecordOfZerosReadsAsZeros) {
  // A record saved with every colour channel 0 must read back as 0, not as the defaults.
  auto s = JsonRecord::FromJson<Scheme>(R"({"Id":0,"CountryColor":{"r":0,"g":0,"b":0,"a":0}})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Id, 0);
  EXPECT_EQ(s->CountryColor.a, 0.0f);
  // BackColor is absent from the text, so its default a of 1 stays.
  EXPECT_EQ(s->BackColor.a, 1.0f);
}

TEST(JsonRecord, TextsThatAreNotOneObjectFailAndLeaveTheRecord) {
  for (const char* bad : {"", "[1]", "null", "3", "{\"Id\":", "{\"Id\":2}x"}) {
    Scheme s;
    // 42 is neither the default 1 nor the 2 in the last text, so a reader that stored Id before
    // noticing the trailing x would be caught.
    s.Id = 42;
    std::string error;
    EXPECT_FALSE(JsonRecord::FromJsonOverwrite(bad, s, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    EXPECT_EQ(s.Id, 42) << bad;
    // FromJson has no record to leave alone and gives nothing instead.
    EXPECT_FALSE(JsonRecord::FromJson<Scheme>(bad)) << bad;
  }
  std::string error;
  JsonRecord::FromJson<Scheme>("[1]", &error);
  EXPECT_EQ(error, "the JSON text holds a list, not an object");
}

}  // namespace
