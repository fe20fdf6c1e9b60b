// Random: the engine's shared pseudo-random numbers.
//
// - One generator for the whole program, seeded from the system at start; InitState
//   makes the sequence repeatable (tests).
// - Main thread only. Statics::ResetAll seeds it from the system again.
#pragma once

namespace engine {

class Random {
 public:
  static void InitState(int seed);
  // A whole number from minInclusive up to, not including, maxExclusive; minInclusive
  // when the range is empty (maxExclusive <= minInclusive).
  static int Range(int minInclusive, int maxExclusive);
  // A number from minInclusive to maxInclusive, both ends among the answers (drawn in
  // 2^24 even steps); minInclusive when the range is empty.
  static float RangeInclusive(float minInclusive, float maxInclusive);
};

}  // namespace engine
