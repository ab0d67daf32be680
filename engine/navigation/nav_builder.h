#pragma once
// Recast build of a tiled navigation mesh, and the Detour mesh made from it.
// Only the built tile data is kept (and cached); Recast is not needed at
// run time.
#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/nav_geometry.h"

class dtNavMesh;

namespace engine {

struct NavMeshData {
  float origin[3] = {0, 0, 0};
  float tileWidth = 0;
  int maxTiles = 1;
  int maxPolys = 1;
  struct Tile {
    int x = 0, y = 0;
    std::vector<unsigned char> data;  // Detour tile data
  };
  std::vector<Tile> tiles;
  int polygons = 0;
};

// False (with `error`) when Recast fails; a scene without walkable ground
// gives a mesh without tiles.
bool BuildNavMeshData(const NavInput& input, const NavBuildSettings& settings, NavMeshData& out, std::string& error);

// A Detour mesh of the data (free it with dtFreeNavMesh); null on failure.
dtNavMesh* CreateNavMesh(const NavMeshData& data, std::string& error);

}  // namespace engine
