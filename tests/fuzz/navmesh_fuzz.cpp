// The navigation cache reader: any bytes after a file's key give a mesh or
// a short reason. A mesh it accepts is one Detour takes, and queries on it
// (nearest polygon, a path across it, a walk along its surface) end.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <string>

#include "engine/navigation/nav_cache.h"
#include "fuzz/fuzz_support.h"

namespace {

void Query(dtNavMesh& mesh) {
  dtNavMeshQuery* q = dtAllocNavMeshQuery();
  FUZZ_CHECK(q && !dtStatusFailed(q->init(&mesh, 256)));
  dtQueryFilter filter;
  const float extents[3] = {50, 50, 50};
  dtPolyRef refs[2] = {0, 0};
  float points[2][3];
  int found = 0;
  for (int i = 0; i < mesh.getMaxTiles() && found < 2; ++i) {
    const dtMeshTile* t = static_cast<const dtNavMesh&>(mesh).getTile(i);
    if (!t || !t->header) continue;
    float centre[3];
    for (int k = 0; k < 3; ++k) centre[k] = (t->header->bmin[k] + t->header->bmax[k]) / 2;
    if (!dtStatusFailed(q->findNearestPoly(centre, extents, &filter, &refs[found], points[found])) && refs[found])
      ++found;
  }
  if (found == 2) {
    dtPolyRef path[64];
    int n = 0;
    q->findPath(refs[0], refs[1], points[0], points[1], &filter, path, &n, 64);
    float end[3];
    dtPolyRef visited[16];
    int nv = 0;
    q->moveAlongSurface(refs[0], points[0], points[1], &filter, end, visited, &nv, 16);
    float h = 0;
    q->getPolyHeight(refs[1], points[1], &h);
  }
  dtFreeNavMeshQuery(q);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzzsupport::QuietLog(), true);
  (void)quiet;
  engine::NavMeshData mesh;
  std::string why;
  if (!engine::NavMeshCache::ReadMesh(std::string(fuzzsupport::Text(data, size)), mesh, why)) {
    FUZZ_CHECK(!why.empty() && why.size() < 200);
    return 0;
  }
  std::string error;
  dtNavMesh* nav = engine::CreateNavMesh(mesh, error);
  FUZZ_CHECK(nav);  // what the reader passed, Detour takes
  Query(*nav);
  dtFreeNavMesh(nav);
  return 0;
}
