#pragma once
// Scalar, vector, angle and colour helpers used by movement, camera and
// weapon code. Angles are degrees. Every helper is safe at the edges: a zero
// delta time leaves values (and smoothing velocities) as they are, a
// zero-length vector gives 0 or its input, never NaN.
#include "engine/math/types.h"

namespace engine {

// ---- clamping and interpolation ----
// Clamp tolerates reversed bounds (lo > hi gives lo).
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t is clamped to [0, 1].
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
float LerpUnclamped(float a, float b, float t);
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
float LerpAngle(float a, float b, float t);

// ---- stepping toward a target ----
// Moves by at most maxDelta; lands exactly on the target. A negative
// maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
// Like MoveTowards, through the shortest way round (the result may leave
// [0, 360): it is current plus the step).
float MoveTowardsAngle(float current, float target, float maxDelta);

// Critically damped smoothing toward a target over about `smoothTime`
// seconds, with no speed limit. `velocity` is the caller's state, carried
// from call to call. A delta time of 0 (paused) changes nothing. The result
// never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime);
// Smooths toward the target angle the shortest way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);

// ---- angles ----
// Signed shortest turn from `current` to `target`, in [-180, 180].
float DeltaAngle(float current, float target);
// t wrapped into [0, length).
float Repeat(float t, float length);
// Unsigned angle between two directions in [0, 180]; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle from `from` to `to`, positive when turning clockwise about `axis`
// seen from its tip looking down (for kUp: a right turn is positive).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

// ---- numbers ----
// Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0.
float RoundHalfToEven(float v);
int RoundToInt(float v);  // half to even
// 1 for zero and positives, -1 for negatives.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

// Length-safe normalisation: the zero vector stays zero.
Vector3 SafeNormalize(const Vector3& v);

}  // namespace engine
