#pragma once
// Vector and rotation types. Y is up, +Z is forward, +X is right. Euler
// angles are degrees applied Z, then X, then Y (roll, pitch, yaw); a positive
// X angle looks down, a positive Y angle turns right. Angles read back are
// normalised to [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Red() { return {1, 0, 0, 1}; }
  static Color Green() { return {0, 1, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
};

// Colour arithmetic works on all four channels, alpha included, unclamped.
inline Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
// Tinting: channel by channel.
inline Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color operator*(const Color& a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
inline Color operator*(float k, const Color& a) { return a * k; }
inline Color operator/(const Color& a, float k) { return {a.r / k, a.g / k, a.b / k, a.a / k}; }
inline Color WithAlpha(const Color& c, float a) { return {c.r, c.g, c.b, a}; }

inline constexpr Vector3 kForward{0, 0, 1};
inline constexpr Vector3 kRight{1, 0, 0};
inline constexpr Vector3 kUp{0, 1, 0};

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Euler angles in degrees, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Spherical interpolation with t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
float Angle(const Quaternion& a, const Quaternion& b);

}  // namespace engine
