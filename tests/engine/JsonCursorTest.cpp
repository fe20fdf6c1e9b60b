// The forward-only JSON reader: a walk over a valid text reads every value; a text that is
// not JSON fails wherever the fault lies, also inside skipped values; deep nesting fails
// without exhausting the stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/format/JsonCursor.h"

namespace {

using engine::JsonCursor;
using engine::JsonCursorKind;

// NextMember hands out a key and leaves the cursor before that member's value, so each branch has
// to consume exactly one value before the loop asks again.
TEST(JsonCursorTest, AWalkReadsMembersElementsAndScalars) {
  JsonCursor in(R"( {"n": -12.5e1, "s": "a\"b\\\u00e9\ud83d\ude00\n", "list": [1, 2, [3]], "t": true, "z": null} )");
  ASSERT_TRUE(in.EnterObject());
  std::string key, text;
  double number = 0;
  bool flag = false;
  std::vector<std::string> keys;
  while (in.NextMember(key)) {
    keys.push_back(key);
    if (key == "n") {
      ASSERT_TRUE(in.ReadNumber(number));
    } else if (key == "s") {
      ASSERT_TRUE(in.ReadString(text));
    } else if (key == "list") {
      ASSERT_TRUE(in.EnterArray());
      int count = 0;
      // NextElement stops before the element and Skip consumes it whole, so the nested [3] counts
      // as one and the total is 3.
      while (in.NextElement()) {
        ++count;
        ASSERT_TRUE(in.Skip());
      }
      EXPECT_EQ(count, 3);
    } else if (key == "t") {
      ASSERT_TRUE(in.ReadBool(flag));
    } else {
      EXPECT_EQ(in.Peek(), JsonCursorKind::Null);
      ASSERT_TRUE(in.Skip());
    }
  }
  EXPECT_TRUE(in.Finish()) << in.error();
  EXPECT_EQ(keys, (std::vector<std::string>{"n", "s", "list", "t", "z"}));
  EXPECT_EQ(number, -125.0);
  EXPECT_EQ(text, "a\"b\\\xc3\xa9\xf0\x9f\x98\x80\n");
  EXPECT_TRUE(flag);
}

TEST(JsonCursorTest, TextsThatAreNotJsonFailWhereverTheFaultIs) {
  for (const char* text : {"", "[1,]", "{\"a\": 1,}", "{,}", "[01]", "[1.]", "[-]", "[1e]", "[.5]", "[+1]",
                           "[\"open]", "[\"a\tb\"]", "[\"\\x\"]", "[\"\\ud800\"]", "[tru]", "[nul]", "[inf]",
                           "{\"a\" 1}", "{1: 2}", "[1] [2]", "[[1, 2]", "{\"a\": [1, {\"b\": }]}"}) {
    SCOPED_TRACE(text);
    JsonCursor in(text);
    // Skip reads one value and Finish refuses what follows it: in "[1] [2]" the first list is
    // skipped well and the second makes Finish fail.
    const bool walked = in.Skip() && in.Finish();
    EXPECT_FALSE(walked);
    EXPECT_TRUE(in.failed());
    EXPECT_FALSE(in.Skip());  // sticky
  }
  // This text is valid JSON; the failure comes from asking for a number where the string "1"
  // stands, as the cursor does not convert.
  JsonCursor wrongKind("[\"1\"]");
  double n = 0;
  ASSERT_TRUE(wrongKind.EnterArray());
  ASSERT_TRUE(wrongKind.NextElement());
  EXPECT_FALSE(wrongKind.ReadNumber(n));
  EXPECT_NE(wrongKind.error().find("a number expected"), std::string::npos);
}

TEST(JsonCursorTest, DeepNestingFailsAndAtTheLimitIsRead) {
  const int limit = JsonCursor::kMaxDepth;
  // The brackets are balanced, so depth alone can be the reason for the refusal.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  JsonCursor tooDeep(deep);
  EXPECT_FALSE(tooDeep.Skip());
  EXPECT_NE(tooDeep.error().find("nesting too deep"), std::string::npos);
  const std::string nested = std::string(limit, '[') + std::string(limit, ']');
  JsonCursor atLimit(nested);
  EXPECT_TRUE(atLimit.Skip() && atLimit.Finish()) << atLimit.error();
}

}  // namespace
