#pragma once
// The input of a navigation build: world-space triangles of the static
// colliders on the chosen layers, and a key that changes whenever the
// triangles or the build settings do.
#include <cstdint>
#include <vector>

#include "engine/navigation/nav_settings.h"

namespace engine {

class World;

struct NavInput {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices each
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  int colliders = 0;
};

// Colliders count when they and all their ancestors are active (scene
// roots that are still waking up included), they are enabled, not
// triggers, have no rigid body and sit on a layer of `layerMask`.
void CollectNavInput(World& world, uint32_t layerMask, NavInput& out);

uint64_t NavInputKey(const NavInput& input, const NavBuildSettings& settings);

}  // namespace engine
