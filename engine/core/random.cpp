/*
 * Feeds integer and float draws from one shared stream, so the order of calls decides the results.
 * An empty integer range returns before drawing and leaves the stream where it was.
 */
#include "engine/core/random.h"

namespace engine {
namespace {
// xoshiro128** seeded through splitmix64: small, fast and the same on every
// platform, unlike the standard distributions.
struct Xoshiro {
  uint32_t s[4];
  void Seed(uint64_t seed) {
    // One splitmix64 step gives 64 bits, which fill two of the four state words.
    for (int i = 0; i < 4; i += 2) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      s[i] = static_cast<uint32_t>(z);
      s[i + 1] = static_cast<uint32_t>(z >> 32);
    }
  }
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  uint32_t Next() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};
Xoshiro& Gen() {
  static Xoshiro g = [] {
    Xoshiro x;
    x.Seed(0);
    return x;
  }();
  return g;
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().Seed(seed); }
uint32_t Random::NextU32() { return Gen().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span of two ints can exceed an int, so it is taken in 64 bits. With span 6, a draw of
  // 0x80000000 gives 3.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  const uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

// Dividing by 2^32 - 1 lets the largest draw give exactly 1.
float Random::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float Random::Range(float min, float max) {
  return static_cast<float>(min + (static_cast<double>(max) - min) * (NextU32() / 4294967295.0));
}

}  // namespace engine
