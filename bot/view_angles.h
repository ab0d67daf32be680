#pragma once
// The view's angles of a direction, and distances seen from above, as the bot reads and aims the view:
// yaw clockwise from +z seen from above, pitch up, both in degrees.
#include <cmath>

#include "engine/math/types.h"

namespace bot {

inline constexpr float kRad2Deg = 57.29578f;

inline float YawOf(const engine::Vector3& d) { return std::atan2(d.x, d.z) * kRad2Deg; }
// How far apart two points are seen from above (metres).
inline float LevelDistance(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

inline float PitchOf(const engine::Vector3& d) { return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg; }

}  // namespace bot
