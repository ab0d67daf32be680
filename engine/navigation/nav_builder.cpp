#include "engine/navigation/nav_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {

// Recast reports problems through its context.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) {}
  std::string lastError;

 protected:
  // Keeps just the latest error text, which Fail adds to the name of the stage.
  void doLog(const rcLogCategory category, const char* msg, const int) override {
    if (category == RC_LOG_ERROR) lastError = msg;
  }
};

// One overload per Recast type lets RcPtr pick the matching free function, so the early returns in
// Build release whatever was allocated up to then.
struct RcDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcDeleter>;

// Decrementing first makes a power of two map to itself: 8 stays 8, while 5 becomes 4, fills to 7
// and returns 8. The caller passes at least 1.
unsigned NextPow2(unsigned v) {
  --v;
  for (unsigned s = 1; s < 32; s <<= 1) v |= v >> s;
  return v + 1;
}
int Log2(unsigned v) {
  int r = 0;
  while (v >>= 1) ++r;
  return r;
}

constexpr float kNoDetailSamples = 1e9f;

struct TileBuilder {
  const NavInput& in;
  const NavBuildSettings& s;
  rcConfig base;
  BuildContext ctx;
  std::vector<float> triMin, triMax;  // x and z extent of each triangle
  std::vector<int> tris;
  std::vector<unsigned char> areas;

  TileBuilder(const NavInput& input, const NavBuildSettings& settings) : in(input), s(settings), base() {
    base.cs = s.cellSize;
    base.ch = s.cellHeight;
    base.walkableSlopeAngle = s.maxSlope;
    base.walkableHeight =
        std::max(NavBuildSettings::kMinAgentVoxels, static_cast<int>(std::ceil(s.agentHeight / base.ch)));
    base.walkableClimb = static_cast<int>(std::floor(s.agentClimb / base.ch));
    base.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / base.cs));
    base.maxEdgeLen = static_cast<int>(s.edgeMaxLength / base.cs);
    base.maxSimplificationError = s.edgeMaxError;
    base.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    base.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    base.maxVertsPerPoly = 6;
    base.tileSize = s.tileSize;
    base.borderSize = base.walkableRadius + 3;
    base.width = base.tileSize + base.borderSize * 2;
    base.height = base.tileSize + base.borderSize * 2;
    // No detail samples (0) is a distance no polygon reaches: Recast's own
    // 0 crashes its detail build. Recast takes nothing below 0.9 m.
    base.detailSampleDist = s.detailSampleDistance <= 0
                                ? kNoDetailSamples
                                : std::max(NavBuildSettings::kMinDetailSampleMetres, base.cs * s.detailSampleDistance);
    base.detailSampleMaxError = base.ch * s.detailSampleMaxError;
    const size_t n = in.triangles.size() / 3;
    triMin.resize(n * 2);
    triMax.resize(n * 2);
    for (size_t t = 0; t < n; ++t)
      for (int axis = 0; axis < 2; ++axis) {
        const int k = axis == 0 ? 0 : 2;
        float lo = in.vertices[in.triangles[t * 3] * 3 + k], hi = lo;
        for (int c = 1; c < 3; ++c) {
          const float v = in.vertices[in.triangles[t * 3 + c] * 3 + k];
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
        triMin[t * 2 + axis] = lo;
        triMax[t * 2 + axis] = hi;
      }
  }

  // Detour data of one tile; empty when the tile has nothing walkable.
  bool Build(int tx, int ty, std::vector<unsigned char>& data, int& polys, std::string& error) {
    // Works on a copy, because the bounds differ per tile while base must stay as it is for the
    // next one.
    rcConfig cfg = base;
    const float tileWorld = cfg.tileSize * cfg.cs;
    rcVcopy(cfg.bmin, in.bmin);
    rcVcopy(cfg.bmax, in.bmax);
    // The tile's ty runs along world z. Both horizontal axes grow by the border on each side,
    // which matches the width and height set in the constructor.
    cfg.bmin[0] = in.bmin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[2] = in.bmin[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = in.bmin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[2] = in.bmin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;
    // Leaves one cell under the lowest floor and an agent's height of headroom over the highest.
    cfg.bmin[1] -= cfg.ch;
    cfg.bmax[1] += cfg.walkableHeight * cfg.ch;

    // The tests are inclusive, so a triangle that just touches the bounds is taken. The copied
    // indices still refer to the full vertex array, which is why nv counts all vertices.
    tris.clear();
    const size_t n = in.triangles.size() / 3;
    for (size_t t = 0; t < n; ++t)
      if (triMax[t * 2] >= cfg.bmin[0] && triMin[t * 2] <= cfg.bmax[0] && triMax[t * 2 + 1] >= cfg.bmin[2] &&
          triMin[t * 2 + 1] <= cfg.bmax[2])
        tris.insert(tris.end(), {in.triangles[t * 3], in.triangles[t * 3 + 1], in.triangles[t * 3 + 2]});
    // Success with data left empty is how the caller learns that there is no tile here.
    if (tris.empty()) return true;
    const int nt = static_cast<int>(tris.size() / 3);
    const int nv = static_cast<int>(in.vertices.size() / 3);

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
      return Fail(error, "height field");
    // Recast only marks the triangles that are walkable and leaves the others alone, so marks from
    // the previous tile must be cleared first.
    areas.assign(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, in.vertices.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
      return Fail(error, "rasterising");
    // The filters alter walkable marks on the solid field, so they have to run before the compact
    // field is made from it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
      return Fail(error, "compact height field");
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so that a path for the agent's centre keeps
    // its body off the walls. It must precede the distance field and regions, which are computed
    // from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail(error, "erosion");
    // Watershed partitioning: the best regions, the slowest build; the
    // cache makes it a one-off.
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail(error, "distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
      return Fail(error, "regions");

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
      return Fail(error, "contours");
    if (cset->nconts == 0) return true;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return Fail(error, "polygon mesh");
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
      return Fail(error, "detail mesh");
    if (pmesh->npolys == 0) return true;
    // Detour stores vertex indices in 16 bits.
    if (pmesh->nverts >= 0xffff) return Fail(error, "too many vertices in one tile (use a smaller tileSize)");
    // A polygon with no flag bits passes no Detour query filter, so 1 is what makes the ground
    // usable.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params;
    // Zeroing also declares that there are no off-mesh connections, since those fields are not set
    // below.
    std::memset(&params, 0, sizeof params);
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // The polygon mesh has its own bounds without the border; those in cfg would be too large.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* out = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &out, &size)) return Fail(error, "Detour tile data");
    // Detour allocated the buffer, so it goes back through dtFree once the bytes are copied.
    data.assign(out, out + size);
    dtFree(out);
    polys = pmesh->npolys;
    return true;
  }

  bool Fail(std::string& error, const char* stage) {
    error = std::string("Recast failed at ") + stage + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
    return false;
  }
};

}  // namespace

// The output is reset first, so empty input still succeeds with an origin, a tile width and no
// tiles. After a failure it may hold the tiles finished so far, so callers should use it only on
// true.
bool BuildNavMeshData(const NavInput& input, const NavBuildSettings& settings, NavMeshData& out, std::string& error) {
  out = NavMeshData{};
  rcVcopy(out.origin, input.bmin);
  out.tileWidth = settings.tileSize * settings.cellSize;
  if (input.triangles.empty()) return true;
  // Counted in doubles: a collider far away makes counts no int can hold.
  const double extentX = static_cast<double>(input.bmax[0]) - input.bmin[0];
  const double extentZ = static_cast<double>(input.bmax[2]) - input.bmin[2];
  // Rounds to whole cells first, as rcCalcGridSize does, then up to whole tiles: 100 m with 0.5 m
  // cells is 200 cells, and with a tileSize of 64 that makes 4 tiles.
  const double tilesX = std::max(1.0, std::ceil(std::floor(extentX / settings.cellSize + 0.5) / settings.tileSize));
  const double tilesZ = std::max(1.0, std::ceil(std::floor(extentZ / settings.cellSize + 0.5) / settings.tileSize));
  constexpr int kMaxTileBits = 14;
  auto tooMany = [&](double tiles) {
    char text[160];
    std::snprintf(text, sizeof text, "the geometry on the navigation layers spans %.0f x %.0f m, %.0f tiles, more than %d",
                  extentX, extentZ, std::min(tiles, 1e18), 1 << kMaxTileBits);
    error = std::string(text) + " (move far colliders off those layers, or use a larger tileSize or cellSize)";
    return false;
  };
  // The comparison is negated so that a NaN count is refused too.
  if (!std::isfinite(extentX) || !std::isfinite(extentZ) || !(tilesX * tilesZ <= (1 << kMaxTileBits)))
    return tooMany(tilesX * tilesZ);
  int gw = 0, gh = 0;
  rcCalcGridSize(input.bmin, input.bmax, settings.cellSize, &gw, &gh);
  const int tw = std::max(1, (gw + settings.tileSize - 1) / settings.tileSize);
  const int th = std::max(1, (gh + settings.tileSize - 1) / settings.tileSize);
  // Checked again because rcCalcGridSize works in floats and can round to a different cell count
  // near a boundary.
  if (tw * th > (1 << kMaxTileBits)) return tooMany(static_cast<double>(tw) * th);
  // Tile and polygon indices share 22 bits of a 32-bit Detour reference, the rest being its salt.
  // 12 tiles round up to 16, which takes 4 bits and leaves 18, or 262144 polygons per tile.
  const int tileBits = Log2(NextPow2(static_cast<unsigned>(tw * th)));
  out.maxTiles = 1 << tileBits;
  out.maxPolys = 1 << (22 - tileBits);
  TileBuilder builder(input, settings);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      NavMeshData::Tile tile;
      tile.x = x;
      tile.y = y;
      int polys = 0;
      if (!builder.Build(x, y, tile.data, polys, error)) return false;
      // Skipped tiles leave gaps in the list, so each kept tile carries its own grid position.
      if (tile.data.empty()) continue;
      out.polygons += polys;
      out.tiles.push_back(std::move(tile));
    }
  return true;
}

dtNavMesh* CreateNavMesh(const NavMeshData& d, std::string& error) {
  dtNavMesh* nav = dtAllocNavMesh();
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  rcVcopy(params.orig, d.origin);
  // Default-constructed data has a tile width of 0, which is replaced by a usable size.
  params.tileWidth = d.tileWidth > 0 ? d.tileWidth : 1;
  params.tileHeight = params.tileWidth;
  params.maxTiles = std::max(1, d.maxTiles);
  params.maxPolys = std::max(1, d.maxPolys);
  if (!nav || dtStatusFailed(nav->init(&params))) {
    dtFreeNavMesh(nav);
    error = "Detour could not set up the mesh";
    return nullptr;
  }
  for (const auto& t : d.tiles) {
    // Detour takes ownership of the buffer and writes links into it, so each mesh gets its own
    // copy and the const source can serve again.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.data.size()), DT_ALLOC_PERM));
    std::memcpy(data, t.data.data(), t.data.size());
    if (dtStatusFailed(nav->addTile(data, static_cast<int>(t.data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      // Ownership passes only when addTile succeeds, so this buffer is freed here, while
      // dtFreeNavMesh releases the tiles added before it.
      dtFree(data);
      dtFreeNavMesh(nav);
      error = "Detour refused tile " + std::to_string(t.x) + "," + std::to_string(t.y);
      return nullptr;
    }
  }
  return nav;
}

}  // namespace engine
