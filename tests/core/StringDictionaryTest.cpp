// The framework's string dictionary: insertion order, the refusing insert and the
// replacing set, and sharing by reference.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/StringDictionary.h"

namespace {

using QBUtils::StringDictionary;
using Strings = std::vector<std::string>;

TEST(StringDictionaryTest, KeepsInsertionOrderThroughSetsAndRemovals) {
  StringDictionary d{{"b", "1"}, {"a", "2"}, {"c", "3"}};
  d.Set("a", "changed");  // in place
  d.Set("d", "4");        // at the end
  EXPECT_TRUE(d.Remove("b"));
  EXPECT_FALSE(d.Remove("b"));
  // Setting "a" kept its place right after "b", which makes it the first key now that "b" is gone.
  EXPECT_EQ(d.Keys(), (Strings{"a", "c", "d"}));
  EXPECT_EQ(*d.Find("a"), "changed");
  EXPECT_EQ(d.Find("b"), nullptr);
  // The key was removed above, so the insert is accepted and lands at the end, not in its old
  // first place.
  d.Add("b", "again");
  EXPECT_EQ(d.Keys().back(), "b");

  EXPECT_THROW(d.Add("c", "twice"), std::invalid_argument);
  EXPECT_EQ(*d.Find("c"), "3") << "a refused insert changes nothing";
  // A list with a repeated key is refused like a second Add; neither value wins.
  EXPECT_THROW((StringDictionary{{"x", "1"}, {"x", "2"}}), std::invalid_argument);
}

TEST(StringDictionaryTest, AHandedOnDictionaryIsTheCallersOwn) {
  QBUtils::StringDictionaryPtr mine = QBUtils::MakeStringDictionary({{"k", "v"}});
  // Copying the pointer copies no entries: both names lead to one dictionary, so a write through
  // either shows in the other.
  QBUtils::StringDictionaryPtr held = mine;
  mine->Set("k", "later");
  held->Add("added", "by the holder");
  EXPECT_EQ(*held->Find("k"), "later");
  EXPECT_TRUE(mine->ContainsKey("added"));
}

}  // namespace
