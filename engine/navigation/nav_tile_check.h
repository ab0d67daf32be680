#pragma once
// Detour takes tile data on trust: every count, index and offset in it is
// used as it stands. Data read from a file is checked first, against the
// layout Detour reads and the tiles our builder makes.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Where a tile must lie: its grid cell, on the mesh's grid.
struct NavTilePlace {
  int x = 0, y = 0;
  const float* origin = nullptr;  // the mesh's, 3 values
  float tileWidth = 0;
  int maxPolys = 0;
};

// True when `data` is a whole tile that Detour can use, covering its cell
// of the grid with at most `maxPolys` polygons; false with `why` otherwise.
bool CheckNavTileData(const unsigned char* data, size_t size, const NavTilePlace& place, std::string& why);
// The polygon count of checked tile data.
int NavTilePolygons(const std::vector<unsigned char>& data);

}  // namespace engine
