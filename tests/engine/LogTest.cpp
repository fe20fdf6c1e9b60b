/*
 * Checks that log text stays bounded: Debug::Excerpt cuts at a byte limit without splitting a
 * UTF-8 character and appends the full length, and Debug::Log passes an oversized message on in
 * that cut form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace {

using engine::Debug;

TEST(LogTest, LongMessagesAreCutOnACharacterBoundaryWithTheirLength) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  };
  // The limit counts bytes: with 3, the two-byte character after "ab" would end at byte 4, so the
  // cut falls back to 2.
  const std::vector<Case> cases = {
      {"short", 5, "short"},
      {"longer", 4, "long... (cut: 6 bytes in all)"},
      {"ab\xD0\xB6", 3, "ab... (cut: 4 bytes in all)"},  // "ж" is not split
      {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Debug::Excerpt(c.text, c.max), c.expected) << c.text;
}

TEST(LogTest, NoLineCarriesAnUnboundedMessage) {
  testsupport::LogCapture capture;
  const std::string answer(3 * Debug::kMaxMessageBytes, 'a');
  Debug::Log("[Webrequest] successful=" + answer);
  ASSERT_EQ(capture.all.size(), 1u);
  const std::string& line = capture.all[0];
  EXPECT_LT(line.size(), Debug::kMaxMessageBytes + 64);
  EXPECT_EQ(line.rfind("[Webrequest] successful=aaa", 0), 0u);
  // The 24 is the length of "[Webrequest] successful=": the reported size covers the whole
  // message.
  EXPECT_TRUE(line.ends_with("... (cut: " + std::to_string(answer.size() + 24) + " bytes in all)")) << line.substr(line.size() - 60);
}

}  // namespace
