/*
 * Stores a box as centre and half size and derives its corners on demand; growing the box goes
 * through the corners and back.
 */
#pragma once
// An axis-aligned box in world space (collider bounds).
#include <algorithm>

#include "engine/math/types.h"

namespace engine {

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size

  static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // A default box is the point at the origin, not an empty box: given (2, 0, 0) it spans x from 0
  // to 2.
  void Encapsulate(const Vector3& p) {
    const Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    *this = FromMinMax(lo, hi);
  }
  Vector3 ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }
};

}  // namespace engine
