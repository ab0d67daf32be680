#pragma once
// Triangle approximations of the primitive shapes (navigation input). Every
// triangle winds so that (b - a) x (c - a) points outward.
#include <vector>

#include "engine/math/types.h"

namespace engine {

// A box of half extents `half` centred at `center`, turned by `rotation`.
void AppendBoxTriangles(const Vector3& center, const Vector3& half, const Quaternion& rotation,
                        std::vector<Vector3>& vertices, std::vector<int>& indices);
// A capsule along the rotated Y axis: end sphere centres at +-halfSegment,
// radius `radius` (halfSegment 0 gives a sphere).
void AppendCapsuleTriangles(const Vector3& center, const Quaternion& rotation, float radius, float halfSegment,
                            std::vector<Vector3>& vertices, std::vector<int>& indices);

}  // namespace engine
