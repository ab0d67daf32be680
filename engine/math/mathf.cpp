/*
 * Scalar, vector, colour and angle helpers. They hold no state: the smooth-damp functions take the
 * velocity by reference, and the caller must keep it from one step to the next. Angles are in
 * degrees. The angle variants swap the target for current plus the shortest turn from DeltaAngle,
 * itself built on Repeat, then use linear maths, so their results may lie outside 0 to 360.
 */
#include "engine/math/mathf.h"

#include <climits>
#include <cmath>

namespace engine {
namespace {
constexpr float kRad2Deg = 57.29577951308232f;
constexpr float kMinSmoothTime = 1e-4f;

// The damping factor of one step: a cheap, stable stand-in for exp(-x).
float DampFactor(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }
}  // namespace

// With reversed bounds (hi below lo) the result is lo for any ordinary number. NaN fails both
// comparisons and passes through.
float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi < lo ? lo : hi;
  return v;
}

int Clamp(int v, int lo, int hi) {
  if (v < lo) return lo;
  if (v > hi) return hi < lo ? lo : hi;
  return v;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(const Color& a, const Color& b, float t) {
  const float k = Clamp01(t);
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0;
  return Clamp01((v - a) / (b - a));
}

// From 350 to 10 at t = 0.5 the turn is +20, giving 360 rather than 180.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 d = target - current;
  const float dist = glm::length(d);
  // The zero test matters for a negative maxDelta, where the first test fails and the division
  // below would be by zero.
  if (dist <= maxDelta || dist == 0) return target;
  return current + d / dist * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  return MoveTowards(current, current + DeltaAngle(current, target), maxDelta);
}

// Steps a critically damped spring. From 0 to 10 at rest, with smoothTime 0.2 and deltaTime 0.1,
// omega is 10 and k about 0.368; the result is about 2.63 and velocity about 36.8.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Written negated so that NaN also leaves value and velocity untouched.
  if (!(deltaTime > 0)) return current;
  const float omega = 2.0f / std::fmax(kMinSmoothTime, smoothTime);
  const float k = DampFactor(omega * deltaTime);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  float out = target + (change + temp) * k;
  // Past the target: stop on it.
  if ((target - current > 0) == (out > target) && target != current) {
    out = target;
    velocity = 0;
  }
  return out;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime) {
  if (!(deltaTime > 0)) return current;
  const float omega = 2.0f / std::fmax(kMinSmoothTime, smoothTime);
  const float k = DampFactor(omega * deltaTime);
  const Vector3 change = current - target;
  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  Vector3 out = target + (change + temp) * k;
  // A positive dot product means the step passed the target along the direction of approach; it
  // stops there, as in the scalar version.
  if (glm::dot(target - current, out - target) > 0) {
    out = target;
    velocity = Vector3(0);
  }
  return out;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime);
}

float Repeat(float t, float length) {
  if (!(length > 0)) return 0;
  // Floor makes negatives wrap upward: -30 with length 360 gives 330.
  const float r = t - std::floor(t / length) * length;
  // Rounding can land a tiny negative input exactly on length; this keeps the result below it.
  return r >= length || r < 0 ? 0.0f : r;
}

// The result lies above -180 and up to 180: 350 to 10 gives 20, 10 to 350 gives -20, and a half
// turn is +180.
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float Angle(const Vector3& from, const Vector3& to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (!(denom > 1e-15f)) return 0;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float a = Angle(from, to);
  // Parallel or opposite vectors have a zero cross product, so they keep the positive sign.
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

float RoundHalfToEven(float v) {
  if (!std::isfinite(v)) return v;
  const float f = std::floor(v);
  const float d = v - f;
  if (d < 0.5f) return f;
  if (d > 0.5f) return f + 1;
  // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
  return std::fmod(f, 2.0f) == 0 ? f : f + 1;
}

int RoundToInt(float v) {
  const float r = RoundHalfToEven(v);
  if (std::isnan(r)) return 0;
  // As a float this constant is 2147483648, so values the cast could not represent saturate first.
  if (r >= 2147483647.0f) return INT_MAX;
  if (r <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(r);
}

Vector3 SafeNormalize(const Vector3& v) {
  const float len = glm::length(v);
  return len > 1e-9f ? v / len : Vector3(0);
}

}  // namespace engine
