/*
 * Converts between quaternions, Euler angles, axes and direction vectors, taking and returning
 * degrees while glm works in radians. Inputs too short to give a direction yield the identity
 * instead of a division by zero. Matrices are read and filled column by column, each column being
 * the image of one axis.
 */
#include "engine/math/types.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

// fmod keeps the sign, so -30 becomes 330. A tiny negative such as -1e-9 rounds to exactly 360
// after the addition, and the second test turns that into 0.
float Normalize360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Quaternion Euler(const Vector3& d) {
  const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
  return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; R = Ry * Rx * Rz.
  const float r12 = m[2][1];
  // Rounding can push the element slightly past 1, where asin would return NaN.
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking almost straight up or down, yaw and roll turn about the same axis, so roll is set to
    // 0 and yaw takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Normalize360(x * kRad2Deg), Normalize360(y * kRad2Deg), Normalize360(z * kRad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const float len = glm::length(axis);
  if (len < 1e-9f) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float len = glm::length(forward);
  if (len < 1e-9f) return Identity();
  const Vector3 f = forward / len;
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // forward parallel to up: pick any perpendicular right.
    r = glm::cross(std::fabs(f.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1), f);
    r = glm::cross(f, r);
  }
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;  // image of +X
  m[1] = u;  // image of +Y
  m[2] = f;  // image of +Z
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-9f || lt < 1e-9f) return Identity();
  const Vector3 a = from / lf, b = to / lt;
  const float d = glm::dot(a, b);
  if (d > 0.999999f) return Identity();
  // Opposite vectors have a zero cross product, so a perpendicular axis is chosen for the half
  // turn.
  if (d < -0.999999f) {
    Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), a);
    return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
  }
  const Vector3 c = glm::cross(a, b);
  return glm::normalize(Quaternion(1 + d, c.x, c.y, c.z));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value.
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

}  // namespace engine
