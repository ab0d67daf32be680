#pragma once
// Queries on the current world's navigation mesh.
#include "engine/math/types.h"

namespace engine {

class NavMesh {
 public:
  // The nearest point of the mesh within `maxDistance` of `position`.
  static bool SamplePosition(const Vector3& position, Vector3& hit, float maxDistance);
};

}  // namespace engine
