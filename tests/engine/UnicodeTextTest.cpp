// Case mapping and UTF-16 measures over UTF-8 texts.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "engine/base/UnicodeText.h"

namespace {

using engine::UnicodeText;

TEST(UnicodeTextTest, CaseMappingIsUnicodesDefaultAndKeepsAccentsAndBreaks) {
  struct {
    const char* in;
    const char* lower;
    const char* upper;
  } cases[] = {
      {"ФРАНЦИЯ", "франция", "ФРАНЦИЯ"},
      {"Côte d'Ivoire", "côte d'ivoire", "CÔTE D'IVOIRE"},
      {"Österreich", "österreich", "ÖSTERREICH"},
      {"Straße", "straße", "STRASSE"},        // full mapping: one letter becomes two
      {"Istanbul İ", "istanbul i̇", "ISTANBUL İ"},  // no Turkish rule, whatever the locale
      {"A\nB\r\nC", "a\nb\r\nc", "A\nB\r\nC"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(UnicodeText::ToLowerInvariant(c.in), c.lower);
    EXPECT_EQ(UnicodeText::ToUpperInvariant(c.in), c.upper);
  }
  // A broken sequence reads as U+FFFD instead of failing.
  EXPECT_EQ(UnicodeText::ToLowerInvariant("A\xff"
                                          "B"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(UnicodeTextTest, FoldingMatchesTextsThatDifferOnlyInCase) {
  struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"Offer", "offer", true},  {"OFFER", "Offer", true},       {"Straße", "STRASSE", true},
      {"ΣΊΣΥΦΟΣ", "σίσυφος", true}, {"ИСТИНА", "истина", true},   {"Offer", "Offers", false},
      {"Offer", " offer", false}, {"café", "cafe", false},       {"", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(UnicodeText::EqualsIgnoreCase(c.a, c.b), c.equal);
  }
  // No locale takes part: the dotted capital I folds the same everywhere.
  EXPECT_EQ(UnicodeText::FoldCase("I"), "i");
}

TEST(UnicodeTextTest, AsciiGivesOneReplacementPerCharacter) {
  EXPECT_EQ(UnicodeText::ToAscii("plain {\"a\": 1}\n"), "plain {\"a\": 1}\n");
  EXPECT_EQ(UnicodeText::ToAscii("é"), "?");
  EXPECT_EQ(UnicodeText::ToAscii("Prés du lac ✓ 😀"), "Pr?s du lac ? ?");  // two, three and four bytes
  EXPECT_EQ(UnicodeText::ToAscii("a\xff\xfe"
                                 "b"),
            "a??b");
  EXPECT_EQ(UnicodeText::ToAscii("Москва", '*'), "******");
}

TEST(UnicodeTextTest, LengthsAndPositionsCountUtf16Units) {
  EXPECT_EQ(UnicodeText::Utf16Length(""), 0);
  EXPECT_EQ(UnicodeText::Utf16Length("f"), 1);
  EXPECT_EQ(UnicodeText::Utf16Length("ф"), 1);  // two bytes, one unit
  EXPECT_EQ(UnicodeText::Utf16Length("фр"), 2);
  EXPECT_EQ(UnicodeText::Utf16Length("\xF0\x9F\x97\xBA"), 2);  // beyond the basic plane
  EXPECT_EQ(UnicodeText::Utf16Length("\xff"), 1);

  EXPECT_EQ(UnicodeText::IndexOf("Франция", "ция"), 4);
  EXPECT_EQ(UnicodeText::IndexOf("France", "ance"), 2);
  EXPECT_EQ(UnicodeText::IndexOf("France", "fra"), -1);  // case-sensitive
  EXPECT_EQ(UnicodeText::IndexOf("\xF0\x9F\x97\xBA map", "map"), 3);
  EXPECT_EQ(UnicodeText::IndexOf("abc", ""), 0);
}

TEST(UnicodeTextTest, BlankMeansEmptyOrOnlyUnicodeWhiteSpace) {
  for (const char* blank : {"", " ", "\t\n\r\v\f", "\xC2\xA0", "\xE2\x80\x83\xE3\x80\x80", "\xC2\x85\xE2\x80\xA8"})
    EXPECT_TRUE(UnicodeText::IsBlank(blank)) << blank;
  for (const char* text : {"a", " a ", "\xE2\x80\x8B" /* zero width space: no white space */, "\xff", "_"})
    EXPECT_FALSE(UnicodeText::IsBlank(text)) << text;
}

// Strict reading: what the XML reader and the fuzz checks call valid UTF-8.
TEST(UnicodeTextTest, CodePointsReadStrictlyAndWriteBack) {
  struct Case {
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},
      {"abc", true},
      {"\xc3\xa9\xd0\xa4\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbf", true},  // é Ф € 😀 U+FFFF
      {"\x80", false},                                                             // a stray continuation
      {"\xff", false},
      {"\xe2\x82", false},             // cut short
      {"\xc0\xaf", false},             // "/" written in two bytes
      {"\xe0\x80\xaf", false},        // and in three
      {"\xed\xa0\x80", false},        // a surrogate
      {"\xf4\x90\x80\x80", false},    // past U+10FFFF
      {"ok\xc3(", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UnicodeText::IsValidUtf8(c.text), c.valid);
    // A valid text decodes to code points that encode back to the same bytes.
    if (!c.valid) continue;
    std::string again;
    for (size_t i = 0; i < c.text.size();) UnicodeText::AppendUtf8(again, *UnicodeText::NextCodePoint(c.text, i));
    EXPECT_EQ(again, c.text);
  }
  size_t at = 2;
  EXPECT_FALSE(UnicodeText::NextCodePoint("ok\xc3(", at));
  EXPECT_EQ(at, 2u);  // left where the fault is
}

}  // namespace
