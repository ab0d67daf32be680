#pragma once
// Queries on the current world's navigation mesh.
#include "engine/math/types.h"

namespace engine {

class NavMesh {
 public:
  // The nearest point of the mesh within `maxDistance` of `position`.
  static bool SamplePosition(const Vector3& position, Vector3& hit, float maxDistance);
  // The whole world was moved by `delta` (recentring): the mesh and its
  // agents go along. Call it in the same frame, by LateUpdate at the latest.
  static void ShiftOrigin(const Vector3& delta);
};

}  // namespace engine
