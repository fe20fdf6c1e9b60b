// Checks the four word lists shipped under assets/Resources/Localization/ against the word
// table (core/WordId.h): the same number of lines, line feeds only, no byte-order mark,
// every word of the table present in every list, the English list equal to the table, and
// the two formats other code reads by number holding their placeholders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/WordId.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLists = fs::path(GL_ASSETS_DIR) / "Resources" / "Localization";
const char* const kNames[] = {"EN", "RU", "DE", "FR"};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(WordListCheckTest, TheFourListsMatchTheWordTable) {
  // The table itself: ids in line order from 0, no gap.
  for (size_t i = 0; i < Localization::kWords.size(); ++i) EXPECT_EQ(static_cast<size_t>(Localization::kWords[i].id), i);

  std::vector<std::vector<std::string>> lists;
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const fs::path path = kLists / (std::string(name) + ".txt");
    ASSERT_TRUE(fs::exists(path)) << path;
    // Exactly one file per list: the resources store would pick one of several by name.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(kLists)) files += entry.path().stem() == name;
    EXPECT_EQ(files, 1u);

    const std::string text = ReadFile(path);
    EXPECT_NE(text.rfind("\xEF\xBB\xBF", 0), 0u) << "byte-order mark";
    EXPECT_EQ(text.find('\r'), std::string::npos) << "carriage return";
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    lists.push_back(SplitLf(text));

    const auto& lines = lists.back();
    ASSERT_GT(lines.size(), Localization::kWords.size());
    for (const auto& word : Localization::kWords) {
      SCOPED_TRACE(word.english);
      EXPECT_FALSE(lines[static_cast<size_t>(word.id)].empty());
    }
    const std::string& countdown = lines[Localization::Countdown];
    EXPECT_EQ(CountOf(countdown, "{0}"), 1u) << countdown;
    const std::string& share = lines[Localization::ShareSentence];
    EXPECT_EQ(CountOf(share, "$"), 1u) << share;
    EXPECT_EQ(CountOf(share, "{0}"), 1u) << share;
    EXPECT_EQ(CountOf(share, "{1}"), 1u) << share;
    EXPECT_LT(share.find('$'), share.find("{0}")) << "the count comes before the total";
  }
  for (size_t i = 1; i < lists.size(); ++i) EXPECT_EQ(lists[i].size(), lists[0].size()) << kNames[i];
  for (const auto& word : Localization::kWords) EXPECT_EQ(lists[0][static_cast<size_t>(word.id)], word.english);
}

}  // namespace
