// Maths helpers: tables of cases, with the edges that bite (zero delta,
// zero-length vectors, wrap-around, halves).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/math/mathf.h"

using namespace engine;

namespace {
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
// Rejects infinities as well as NaN, the two results that a division by a zero length can give.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

TEST(Mathf, ClampLerpAndInverseLerp) {
  struct Case {
    float v, lo, hi, want;
  };
  // The last two rows have their bounds reversed, lo 5 above hi 1. Both 3 and 0 lie under lo, so
  // lo is the answer; swapping the bounds would give 3 and 1.
  const Case clamps[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {3, 5, 1, 5}, {0, 5, 1, 5}};
  for (const Case& c : clamps) EXPECT_EQ(Clamp(c.v, c.lo, c.hi), c.want) << c.v << " in " << c.lo << ".." << c.hi;
  EXPECT_EQ(Clamp(7, 0, 5), 5);
  EXPECT_EQ(Clamp(-7, 0, 5), 0);
  EXPECT_EQ(Clamp01(1.5f), 1);
  EXPECT_EQ(Clamp01(-0.5f), 0);

  struct LerpCase {
    float a, b, t, want;
  };
  // Lerp clamps t, so 2 and -1 stop at the ends. LerpUnclamped below runs on to 20.
  const LerpCase lerps[] = {{0, 10, 0.25f, 2.5f}, {0, 10, 2, 10}, {0, 10, -1, 0}, {10, 0, 0.5f, 5}};
  for (const LerpCase& c : lerps) EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.want);
  EXPECT_FLOAT_EQ(LerpUnclamped(0, 10, 2), 20);
  ExpectVec(Lerp(Vector3(0, 0, 0), Vector3(2, 4, 6), 0.5f), {1, 2, 3});
  EXPECT_EQ(InverseLerp(2, 2, 5), 0);  // empty range: no division by zero
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
  // A falling range works too: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_FLOAT_EQ(InverseLerp(4, 2, 3.5f), 0.25f);
  // The short way from 350 to 10 is +20, half of it 10. The result is 360, not wrapped back to 0.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);  // through 0, not through 180
}

TEST(Mathf, ColourLerpAndOperations) {
  const Color a{0, 0.5f, 1, 1}, b{1, 0.5f, 0, 0};
  EXPECT_EQ(Lerp(a, b, 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Lerp(a, b, 3), b);
  EXPECT_EQ(Lerp(a, b, -3), a);
  EXPECT_EQ(a + b, (Color{1, 1, 1, 1}));
  // Colour arithmetic does not clamp: channels may go below 0 here and above 1 when scaled by 2
  // below.
  EXPECT_EQ(a - b, (Color{-1, 0, 1, 1}));
  EXPECT_EQ(a * b, (Color{0, 0.25f, 0, 0}));  // tint, alpha included
  EXPECT_EQ(a * 2.0f, (Color{0, 1, 2, 2}));
  EXPECT_EQ(2.0f * a, a * 2.0f);
  EXPECT_EQ(a / 2.0f, (Color{0, 0.25f, 0.5f, 0.5f}));
  EXPECT_EQ(WithAlpha(a, 0.25f), (Color{0, 0.5f, 1, 0.25f}));
}

TEST(Mathf, MoveTowardsLandsExactlyAndNeverPasses) {
  struct Case {
    float current, target, maxDelta, want;
  };
  // The last two rows pin the odd steps: 0 stays put, and -2 moves away from the target, from 0 to
  // -2.
  const Case scalars[] = {
      {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, 0, 0}, {0, 10, -2, -2},
  };
  for (const Case& c : scalars)
    EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.want) << c.current << "->" << c.target;

  ExpectVec(MoveTowards(Vector3(0), Vector3(10, 0, 0), 4), {4, 0, 0});
  // The distance is 5 and the step 10, so the result is the target itself.
  ExpectVec(MoveTowards(Vector3(0), Vector3(3, 4, 0), 10), {3, 4, 0});
  // Already there (zero-length difference), with or without a step: no NaN.
  const Vector3 same = MoveTowards(Vector3(1, 2, 3), Vector3(1, 2, 3), 0.5f);
  EXPECT_TRUE(Finite(same));
  ExpectVec(same, {1, 2, 3});
  ExpectVec(MoveTowards(Vector3(1, 2, 3), Vector3(1, 2, 3), 0), {1, 2, 3});

  const Case angles[] = {
      {350, 10, 5, 355},   // forwards through 0
      {10, 350, 5, 5},     // backwards through 0
      {350, 10, 100, 370}, // lands on the target's equivalent next to current
      {0, 180, 10, 10},
      {90, 90, 10, 90},
  };
  // Results are not wrapped into one turn. From 350 towards 10 the way is +20, so a step of 100
  // stops at 370, which keeps the motion continuous for the caller.
  for (const Case& c : angles)
    EXPECT_FLOAT_EQ(MoveTowardsAngle(c.current, c.target, c.maxDelta), c.want) << c.current << "->" << c.target;
}

TEST(Mathf, DeltaAngleRepeatAndAngleBetweenVectors) {
  struct Case {
    float a, b, want;
  };
  // The answer lies above -180 and up to 180. A half turn is thus +180, also for 0 to 540, and 0
  // to -190 becomes -190 + 360 = 170.
  const Case deltas[] = {
      {0, 90, 90}, {90, 0, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
      {0, 540, 180}, {-720, 30, 30}, {45, 45, 0}, {0, -190, 170},
  };
  for (const Case& c : deltas) EXPECT_NEAR(DeltaAngle(c.a, c.b), c.want, 1e-4f) << c.a << "->" << c.b;

  // Repeat never goes negative: -10 in 360 is 350, where std::fmod would give -10. A length of 0
  // gives 0 instead of a division by zero.
  const Case repeats[] = {{370, 360, 10}, {-10, 360, 350}, {720, 360, 0}, {5, 0, 0}};
  for (const Case& c : repeats) EXPECT_NEAR(Repeat(c.a, c.b), c.want, 1e-4f) << c.a << " mod " << c.b;

  struct VecCase {
    Vector3 from, to;
    float want;
  };
  // The last row is not quite zero but its squared length, about 1e-40, is below the normal float
  // range. It has to count as zero-length and give 0, although the true angle is 90.
  const VecCase between[] = {
      {kForward, kRight, 90},
      {kForward, -kForward, 180},
      {kForward, kForward * 5.0f, 0},
      {kForward, Vector3(1, 0, 1), 45},
      {Vector3(0), kForward, 0},  // zero-length: 0, not NaN
      {Vector3(0), Vector3(0), 0},
      {Vector3(1e-20f, 0, 0), kForward, 0},
  };
  for (const VecCase& c : between) {
    const float got = Angle(c.from, c.to);
    EXPECT_FALSE(std::isnan(got));
    EXPECT_NEAR(got, c.want, 1e-3f);
  }
  EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90, 1e-3f);  // a right turn is positive
  EXPECT_NEAR(SignedAngle(kForward, -kRight, kUp), -90, 1e-3f);
  // The sign agrees with the Euler convention: yaw +30 turns the same way.
  EXPECT_NEAR(SignedAngle(kForward, Euler(0, 30, 0) * kForward, kUp), 30, 1e-3f);
}

TEST(Mathf, RoundHalfToEven) {
  struct Case {
    float v, want;
  };
  // Halves go to the even neighbour: 0.5 to 0, 1.5 and 2.5 both to 2. The rows at 2.4999 and
  // 2.5001 show that the rule touches exact halves only.
  const Case cases[] = {
      {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
      {2.4999f, 2}, {2.5001f, 3}, {-2.5001f, -3}, {7, 7}, {0, 0}, {12.5f, 12}, {13.5f, 14},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfToEven(c.v), c.want) << c.v;
    EXPECT_EQ(RoundToInt(c.v), static_cast<int>(c.want)) << c.v;
  }
  EXPECT_EQ(RoundToInt(std::nanf("")), 0);
  // Casting a float that does not fit an int is undefined in C++, so RoundToInt must catch NaN and
  // huge values before the cast.
  EXPECT_EQ(RoundToInt(1e20f), INT_MAX);
  // Zero counts as positive, so Sign never returns 0.
  EXPECT_EQ(Sign(0), 1);
  EXPECT_EQ(Sign(-0.1f), -1);
  ExpectVec(SafeNormalize(Vector3(0)), Vector3(0));
  ExpectVec(SafeNormalize(Vector3(0, 3, 4)), {0, 0.6f, 0.8f});
}

TEST(Mathf, SmoothDampConvergesWithoutOvershootAndStandsStillAtZeroDelta) {
  struct Case {
    float from, to, smoothTime, dt;
  };
  const Case cases[] = {
      {0, 10, 0.3f, 1.0f / 60}, {10, -5, 0.1f, 1.0f / 30}, {0, 1, 0, 1.0f / 60},  // smoothing time 0: no NaN
      {0, 100, 2, 0.5f},                                                           // a long frame
  };
  for (const Case& c : cases) {
    // SmoothDamp keeps its state in the caller's velocity, passed by reference. Each motion needs
    // its own variable, kept from call to call.
    float v = 0, x = c.from;
    bool crossed = false;
    for (int i = 0; i < 600; ++i) {
      x = SmoothDamp(x, c.to, v, c.smoothTime, c.dt);
      ASSERT_TRUE(std::isfinite(x) && std::isfinite(v));
      // Positive once x is past the target in the direction of travel. Going from 10 to -5, x = -6
      // gives -15 * -1 = 15, while x = -4 gives -15.
      if ((c.to - c.from) * (x - c.to) > 1e-4f) crossed = true;
    }
    EXPECT_FALSE(crossed) << c.from << "->" << c.to;
    EXPECT_NEAR(x, c.to, 1e-3f);
  }
  // Follows the critically damped spring: after one smoothing time it has
  // covered 1 - 3/e^2 of the way, whatever the frame rate.
  float v = 0, x = 0;
  // 18 frames of 1/60 s make 0.3 s, one smoothing time, so x should be near 1 - 3/e^2 = 0.594. The
  // 9 frames of 1/30 s below cover the same time.
  for (int i = 0; i < 18; ++i) x = SmoothDamp(x, 1, v, 0.3f, 1.0f / 60);
  EXPECT_NEAR(x, 1 - 3 * std::exp(-2.0f), 0.01f);
  float v30 = 0, x30 = 0;
  for (int i = 0; i < 9; ++i) x30 = SmoothDamp(x30, 1, v30, 0.3f, 1.0f / 30);
  EXPECT_NEAR(x30, x, 0.01f);
  // Paused: nothing moves, the velocity is kept for when time runs again.
  const float vBefore = v;
  EXPECT_EQ(SmoothDamp(x, 1, v, 0.3f, 0), x);
  EXPECT_EQ(v, vBefore);
  float v0 = 0;
  EXPECT_EQ(SmoothDamp(1, 1, v0, 0.3f, 0), 1);  // at the target, paused
  EXPECT_EQ(v0, 0);

  Vector3 vel(0), p(0);
  for (int i = 0; i < 600; ++i) p = SmoothDamp(p, Vector3(3, 0, -4), vel, 0.2f, 1.0f / 60);
  ExpectVec(p, {3, 0, -4}, 1e-3f);
  Vector3 zv(0);
  const Vector3 still = SmoothDamp(Vector3(1, 1, 1), Vector3(1, 1, 1), zv, 0.2f, 1.0f / 60);
  EXPECT_TRUE(Finite(still) && Finite(zv));
  ExpectVec(still, {1, 1, 1});
  Vector3 keep(2, 0, 0);
  // The vector form keeps the paused rule too: neither position nor velocity changes at a zero
  // delta.
  ExpectVec(SmoothDamp(Vector3(0), Vector3(5), keep, 0.2f, 0), Vector3(0));
  ExpectVec(keep, {2, 0, 0});
}

TEST(Mathf, SmoothDampAngleTakesTheShortWayRound) {
  float v = 0, a = 350;
  float prev = a;
  for (int i = 0; i < 300; ++i) {
    a = SmoothDampAngle(a, 10, v, 0.2f, 1.0f / 60);
    EXPECT_GE(a, prev - 1e-4f);  // always increasing: through 0, not back through 180
    prev = a;
  }
  // The angle climbs towards 370, not 10, so it is compared as an angle and not as a number.
  EXPECT_NEAR(DeltaAngle(a, 10), 0, 1e-2f);
  float v2 = 0;
  EXPECT_EQ(SmoothDampAngle(90, 10, v2, 0.2f, 0), 90);
}
