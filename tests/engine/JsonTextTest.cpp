/*
 * Checks the number and string rules that JSON reading and writing rest on. Tables pin down number
 * layout and which texts count as numbers; smaller tests cover quoting, nesting depth and
 * saturating conversion. The last part runs number reading and writing, together with the node,
 * codec and record classes, under a locale whose decimal mark is a comma. Its fixture changes
 * process-wide state and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <string>

#include "engine/format/JsonCodec.h"
#include "engine/format/JsonNode.h"
#include "engine/format/JsonRecord.h"
#include "engine/format/JsonText.h"

namespace {

using engine::JsonText;

TEST(JsonText, NumbersAreShortestAndLaidOutLikeJavaScript) {
  struct Case {
    double value;
    const char* text;
  };
  // The plain layout runs from 0.000001 up to 1e20; among these cases 1e-7 and 1e21 are the
  // nearest to take an exponent. Negative zero loses its sign.
  const Case cases[] = {
      {0.8, "0.8"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {123456789012.0, "123456789012"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {1.5e300, "1.5e+300"},
      {1e-7, "1e-7"},
      {0.000001, "0.000001"},
      {1.25e-10, "1.25e-10"},
      {0.1 + 0.2, "0.30000000000000004"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::nan(""), "NaN"},
      {-INFINITY, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonText::Number(c.value), c.text) << c.text;
  // Floats use their own shortest digits, not those of their double expansion.
  EXPECT_EQ(JsonText::Number(0.8196079f), "0.8196079");
  EXPECT_EQ(JsonText::Number(1.0f), "1");
  // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal
  // before the minus applies.
  EXPECT_EQ(JsonText::Number(std::int64_t{-9223372036854775807 - 1}), "-9223372036854775808");
  EXPECT_EQ(JsonText::Number(std::uint64_t{18446744073709551615u}), "18446744073709551615");
}

TEST(JsonText, ParsesWholeDecimalTextsOnly) {
  struct Case {
    const char* text;
    std::optional<double> number;
    // Judged apart from number: "12.0" and "1e3" are whole, "2.5" is not, and 9223372036854775808
    // is one above the int64 maximum, so it reads as a double only.
    std::optional<std::int64_t> integer;
  };
  const Case cases[] = {
      {"12", 12, 12},
      {" -3 ", -3, -3},
      {"+7", 7, 7},
      {"2.5", 2.5, std::nullopt},
      {"12.0", 12, 12},
      {"1e3", 1000, 1000},
      {".5", 0.5, std::nullopt},
      {"9007199254740993", 9007199254740992.0, 9007199254740993},  // integer read exactly
      {"9223372036854775808", 9223372036854775808.0, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"  ", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"12px", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"-nan", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"1e999", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonText::ParseNumber(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(JsonText::ParseInteger(c.text), c.integer) << '"' << c.text << '"';
  }
}

TEST(JsonText, QuotingEscapesAsEachFormSays) {
  const std::string text = std::string("q\" b\\ \b\t\n\f\r ") + '\x01' + " \x7f \xc3\xa9 /";
  EXPECT_EQ(JsonText::Quoted(text, JsonText::Escape::Standard),
            "\"q\\\" b\\\\ \\b\\t\\n\\f\\r \\u0001 \x7f \xc3\xa9 /\"");
  EXPECT_EQ(JsonText::Quoted(text, JsonText::Escape::LogLine),
            std::string("\"q\\\" b\\\\ \\b\\t\\n\\f\\r ") + '\x01' + " \x7f \xc3\xa9 /\"");
}

TEST(JsonText, NestingDepthIgnoresBracketsInsideTexts) {
  EXPECT_EQ(JsonText::NestingDepth("[[{\"a\":[1]}]]"), 4);
  // The escaped quote must not end the string, or the two brackets after it would count and give
  // 3.
  EXPECT_EQ(JsonText::NestingDepth("{\"k\":\"[[[\\\"[[\"}"), 1);
  EXPECT_EQ(JsonText::NestingDepth("42"), 0);
}

TEST(JsonText, SaturatingCuts) {
  EXPECT_EQ(JsonText::SaturateToInt(30.9), 30);
  EXPECT_EQ(JsonText::SaturateToInt(-30.9), -30);
  EXPECT_EQ(JsonText::SaturateToInt(1e12), std::numeric_limits<int>::max());
  EXPECT_EQ(JsonText::SaturateToInt(-1e12), std::numeric_limits<int>::min());
  EXPECT_EQ(JsonText::SaturateToInt(std::nan("")), 0);
  EXPECT_EQ(JsonText::SaturateToInt64(1e30), std::numeric_limits<std::int64_t>::max());
}

// Every reader and writer under a locale whose decimal mark is a comma.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // Called with null, setlocale just reports the current name. It is copied since a later call
    // may overwrite the buffer.
    saved_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"}) {
      // A null result means the name is not installed; the decimal mark is checked as well, as the
      // point of the test is the comma.
      if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') {
        try {
          savedGlobal_ = std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
          // The C locale alone still shows a printf/strtod dependency.
        }
        return;
      }
    }
    // A name may have been accepted above without having a comma, so the old locale is put back
    // before skipping.
    std::setlocale(LC_ALL, saved_.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  void TearDown() override {
    std::setlocale(LC_ALL, saved_.c_str());
    std::locale::global(savedGlobal_);
  }

 private:
  std::string saved_;
  // Starts as the current global locale, so TearDown restores the right one even if SetUp did not
  // change it.
  std::locale savedGlobal_ = std::locale();
};

struct Sample {
  float f = 0;
  double d = 0;
};
auto DescribeJson(engine::JsonRecordOf<Sample>) {
  return std::tuple(engine::JsonField("f", &Sample::f), engine::JsonField("d", &Sample::d));
}

TEST_F(CommaLocale, NumbersKeepTheirDecimalPoint) {
  EXPECT_EQ(JsonText::Number(0.8), "0.8");
  EXPECT_EQ(JsonText::ParseNumber("2.5"), 2.5);
  EXPECT_EQ(JsonText::ParseNumber("2,5"), std::nullopt);

  auto node = engine::JsonNode::Parse(R"({"a":0.8,"s":"12.5"})");
  EXPECT_EQ(node["a"].Value(), "0.8");
  EXPECT_DOUBLE_EQ(node["s"].AsDouble(), 12.5);
  EXPECT_EQ(node.ToString(), R"({"a":0.8,"s":"12.5"})");

  // The codec puts a blank after the comma between elements, unlike the node's text above.
  EXPECT_EQ(engine::JsonCodec::Serialize(engine::JsonCodec::Deserialize("[1.5,-0.25]")), "[1.5, -0.25]");

  Sample s{0.5f, 1.25};
  EXPECT_EQ(engine::JsonRecord::ToJson(s), R"({"f":0.5,"d":1.25})");
  auto back = engine::JsonRecord::FromJson<Sample>(R"({"f":0.75,"d":2.5})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->f, 0.75f);
  EXPECT_EQ(back->d, 2.5);
}

}  // namespace
