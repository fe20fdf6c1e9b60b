#include "engine/base/Random.h"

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
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<long long> pick(minInclusive, static_cast<long long>(maxExclusive) - 1);
  return static_cast<int>(pick(Generator()));
}

}  // namespace engine
