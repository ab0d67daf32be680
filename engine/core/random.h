#pragma once
// The engine's uniform generator. Integer ranges exclude the upper end; float
// ranges include both ends. One process-wide stream, seeded by --seed.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // As a new process starts (seed 0): each run in one process draws the
  // same numbers as it would alone.
  static void Reset() { Seed(0); }
  // [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // [min, max], both ends reachable.
  static float Range(float min, float max);
  // [0, 1]
  static float Value();
  static uint32_t NextU32();
};

}  // namespace engine
