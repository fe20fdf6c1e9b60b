#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/base/Random.h"
#include "engine/base/Statics.h"

namespace {

using engine::Random;

TEST(Random, RangeStaysInsideAndRepeatsWithTheSameSeed) {
  Random::InitState(3);
  std::vector<int> first;
  std::set<int> values;
  for (int i = 0; i < 200; ++i) {
    const int v = Random::Range(-2, 3);
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 3);
    first.push_back(v);
    values.insert(v);
  }
  EXPECT_EQ(values.size(), 5u);
  Random::InitState(3);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(Random::Range(-2, 3), first[static_cast<size_t>(i)]);
  engine::Statics::ResetAll();
}

TEST(Random, AnEmptyRangeAnswersItsMinimum) {
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(4, 1), 4);
  EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

}  // namespace
