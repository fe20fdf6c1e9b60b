/*
 * Draws shared pseudo-random numbers from one Mersenne Twister that is made and seeded on the
 * first call. Each draw moves that one state on, so after InitState the results also depend on the
 * order of calls.
 */
#include "engine/base/Random.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "engine/base/Statics.h"

namespace engine {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
GL_STATIC_RESET([] { Generator().seed(std::random_device{}()); });
}  // namespace

void Random::InitState(int seed) { Generator().seed(static_cast<std::mt19937::result_type>(seed)); }

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns early because a distribution whose lower bound exceeds its upper one is
  // undefined. Both its ends are included, hence the - 1: Range(0, 3) picks from 0 to 2.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<long long> pick(minInclusive, static_cast<long long>(maxExclusive) - 1);
  return static_cast<int>(pick(Generator()));
}

float Random::RangeInclusive(float minInclusive, float maxInclusive) {
  // Written as a negation so that a NaN bound also returns here.
  if (!(maxInclusive > minInclusive)) return minInclusive;
  constexpr std::uint32_t kSteps = 1u << 24;
  // kSteps itself can be drawn, giving the fraction 1 and so the upper end.
  std::uniform_int_distribution<std::uint32_t> pick(0, kSteps);
  const double fraction = static_cast<double>(pick(Generator())) / kSteps;
  const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * fraction;
  return static_cast<float>(std::min(value, static_cast<double>(maxInclusive)));
}

}  // namespace engine
