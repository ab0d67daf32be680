#pragma once
// Detour takes tile data on trust: every count, index and offset in it is
// used as it stands. Data read from a file is checked first, against the
// layout Detour reads and the tiles our builder makes.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// True when `data` is a whole tile at (x, y) that Detour can use, with at
// most `maxPolys` polygons; false with `why` otherwise.
bool CheckNavTileData(const unsigned char* data, size_t size, int x, int y, int maxPolys, std::string& why);
// The polygon count of checked tile data.
int NavTilePolygons(const std::vector<unsigned char>& data);

}  // namespace engine
