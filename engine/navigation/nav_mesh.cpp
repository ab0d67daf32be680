/*
 * Forwards static calls to the current world's navigation; without a current world they do
 * nothing.
 */
#include "engine/navigation/nav_mesh.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

bool NavMesh::SamplePosition(const Vector3& position, Vector3& hit, float maxDistance) {
  World* w = World::CurrentOrNull();
  if (!w || !(maxDistance > 0)) return false;
  Vector3 found;
  if (!NavigationWorld::Of(*w).Snap(position, Vector3(maxDistance), found)) return false;
  // Snap searches a box, whose corners lie about 1.73 times maxDistance away, so this cuts it to a
  // sphere.
  if (glm::length(found - position) > maxDistance) return false;
  hit = found;
  return true;
}

void NavMesh::ShiftOrigin(const Vector3& delta) {
  if (World* w = World::CurrentOrNull())
    if (NavigationWorld* n = NavigationWorld::Find(*w)) n->ShiftOrigin(delta);
}

}  // namespace engine
