/*
 * Checks the seeded random generator: results stay within their bounds, the same seed repeats the
 * same sequence, and empty or reversed ranges answer their first argument.
 */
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
  // The upper end is excluded, so the values are -2 to 2, and 200 draws should hit all five.
  EXPECT_EQ(values.size(), 5u);
  Random::InitState(3);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(Random::Range(-2, 3), first[static_cast<size_t>(i)]);
  // No fixture resets the seeded state here.
  engine::Statics::ResetAll();
}

TEST(Random, AnEmptyRangeAnswersItsMinimum) {
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(4, 1), 4);
  // The width of this range, 2^32 - 1, does not fit an int.
  EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, AFloatRangeStaysWithinItsEndsAndRepeats) {
  Random::InitState(5);
  std::vector<float> first;
  for (int i = 0; i < 500; ++i) {
    const float v = Random::RangeInclusive(2.5f, 5.0f);
    EXPECT_GE(v, 2.5f);
    EXPECT_LE(v, 5.0f);
    first.push_back(v);
  }
  // Catches a generator with few distinct results, which the bounds alone would let pass.
  EXPECT_GT(std::set<float>(first.begin(), first.end()).size(), 400u);
  Random::InitState(5);
  for (int i = 0; i < 500; ++i) EXPECT_EQ(Random::RangeInclusive(2.5f, 5.0f), first[static_cast<size_t>(i)]);
  EXPECT_EQ(Random::RangeInclusive(3.0f, 3.0f), 3.0f);
  EXPECT_EQ(Random::RangeInclusive(3.0f, 1.0f), 3.0f);
  engine::Statics::ResetAll();
}

}  // namespace
