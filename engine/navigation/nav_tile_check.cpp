#include "engine/navigation/nav_tile_check.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// DT_DETAIL_EDGE_BOUNDARY of each of a detail triangle's three edges.
constexpr unsigned char kOutlineEdges = 0x15;

int64_t Align4(int64_t n) { return (n + 3) & ~int64_t(3); }

bool Finite(const float* v, int64_t n) {
  for (int64_t i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// memcpy wants real pointers even for nothing.
void Copy(void* to, const unsigned char* from, size_t bytes) {
  if (bytes > 0) std::memcpy(to, from, bytes);
}

// Every point within the tile's bounds grown by `slack`: Detour measures
// distances between them and counts on their squares staying finite.
bool Inside(const float* v, int64_t count, const dtMeshHeader& h, float slack) {
  for (int64_t i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k)
      if (!(v[i * 3 + k] >= h.bmin[k] - slack && v[i * 3 + k] <= h.bmax[k] + slack)) return false;
  return true;
}

// Heights a tile may span: far beyond any level, far below a float's overflow.
constexpr float kMaxHeight = 1e6f;

bool No(std::string& why, const std::string& what) {
  why = what;
  return false;
}

}  // namespace

bool CheckNavTileData(const unsigned char* data, size_t size, const NavTilePlace& place, std::string& why) {
  dtMeshHeader h;
  if (size < sizeof h) return No(why, "cut short");
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return No(why, "not Detour tile data");
  if (h.x != place.x || h.y != place.y || h.layer != 0) return No(why, "placed elsewhere than its entry says");
  const int maxPolys = place.maxPolys;
  // Our builder makes ground polygons only, each with its detail mesh, and a
  // bounding-volume tree.
  if (h.polyCount < 1 || h.polyCount > maxPolys || h.vertCount < 3 || h.vertCount > 0xffff || h.maxLinkCount < 1 ||
      h.detailMeshCount != h.polyCount || h.detailVertCount < 0 || h.detailTriCount < 1 || h.bvNodeCount < 0 ||
      h.bvNodeCount > 2 * h.polyCount || h.offMeshConCount != 0 || h.offMeshBase != h.polyCount)
    return No(why, "counts out of range");
  if (!Finite(&h.walkableHeight, 3) || !Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor))
    return No(why, "bounds not finite");
  if (!(h.bmin[1] >= -kMaxHeight && h.bmax[1] <= kMaxHeight && h.bmin[1] <= h.bmax[1]))
    return No(why, "heights out of range");
  // Detour finds tiles by the grid: a tile's bounds are its cell of it
  // (the build adds a border of a few cells at most).
  for (int axis : {0, 2}) {
    const double w = place.tileWidth;
    const double cell = place.origin[axis] + w * (axis == 0 ? place.x : place.y);
    const double slack = 0.5 * w + 1e-3;
    if (!(std::fabs(h.bmin[axis] - cell) <= slack && std::fabs(h.bmax[axis] - (cell + w)) <= slack))
      return No(why, "bounds off its cell of the grid");
  }

  // The sections, in Detour's order, each padded to 4 bytes.
  const int64_t header = Align4(sizeof(dtMeshHeader));
  const int64_t verts = Align4(int64_t(sizeof(float)) * 3 * h.vertCount);
  const int64_t polys = Align4(int64_t(sizeof(dtPoly)) * h.polyCount);
  const int64_t links = Align4(int64_t(sizeof(dtLink)) * h.maxLinkCount);
  const int64_t details = Align4(int64_t(sizeof(dtPolyDetail)) * h.detailMeshCount);
  const int64_t detailVerts = Align4(int64_t(sizeof(float)) * 3 * h.detailVertCount);
  const int64_t detailTris = Align4(int64_t(4) * h.detailTriCount);
  const int64_t bv = Align4(int64_t(sizeof(dtBVNode)) * h.bvNodeCount);
  if (header + verts + polys + links + details + detailVerts + detailTris + bv != static_cast<int64_t>(size))
    return No(why, "size does not match its counts");

  const unsigned char* at = data + header;
  std::vector<float> v(static_cast<size_t>(h.vertCount) * 3);
  Copy(v.data(), at, v.size() * sizeof(float));
  // The builder keeps every vertex inside the tile's bounds; a cell's slack
  // for rounding.
  const float slack = static_cast<float>(place.tileWidth) * 0.1f + 1.0f;
  if (!Inside(v.data(), h.vertCount, h, slack)) return No(why, "vertex outside the tile");
  at += verts;
  std::vector<dtPoly> p(static_cast<size_t>(h.polyCount));
  Copy(static_cast<void*>(p.data()), at, p.size() * sizeof(dtPoly));
  at += polys + links;
  for (const dtPoly& poly : p) {
    if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
      return No(why, "bad polygon");
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return No(why, "polygon vertex out of range");
      const unsigned short n = poly.neis[j];
      // 0: a wall; DT_EXT_LINK | side (0 to 7): a tile edge; else a polygon
      // of this tile, from 1.
      if (n & DT_EXT_LINK) {
        if ((n & 0xff) > 7 || (n & 0x7f00)) return No(why, "bad neighbour");
      } else if (n > h.polyCount) {
        return No(why, "neighbour out of range");
      }
    }
  }
  std::vector<dtPolyDetail> d(static_cast<size_t>(h.detailMeshCount));
  Copy(static_cast<void*>(d.data()), at, d.size() * sizeof(dtPolyDetail));
  at += details;
  std::vector<float> dv(static_cast<size_t>(h.detailVertCount) * 3);
  Copy(dv.data(), at, dv.size() * sizeof(float));
  if (!Inside(dv.data(), h.detailVertCount, h, slack)) return No(why, "detail vertex outside the tile");
  at += detailVerts;
  const unsigned char* tris = at;
  at += detailTris;
  for (size_t i = 0; i < d.size(); ++i) {
    const dtPolyDetail& pd = d[i];
    if (pd.triCount < 1 || int64_t(pd.vertBase) + pd.vertCount > h.detailVertCount ||
        int64_t(pd.triBase) + pd.triCount > h.detailTriCount)
      return No(why, "detail mesh out of range");
    // A detail triangle's corners: the polygon's vertices, then its own;
    // then two bits for each of its three edges, the low one set on the
    // polygon's outline. Detour looks for the nearest outline edge of a
    // polygon's triangles and counts on finding one.
    int outline = 0;
    for (unsigned t = 0; t < pd.triCount; ++t) {
      const unsigned char* tri = tris + (pd.triBase + t) * 4;
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= p[i].vertCount + pd.vertCount) return No(why, "detail triangle out of range");
      if (tri[3] >= 64) return No(why, "detail triangle flags out of range");
      outline |= tri[3] & kOutlineEdges;
    }
    if (!outline) return No(why, "detail mesh without an outline edge");
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    dtBVNode node;
    std::memcpy(&node, at + int64_t(i) * sizeof node, sizeof node);
    // A leaf names a polygon; an inner node how many nodes to skip.
    if (node.i >= h.polyCount || (node.i < 0 && node.i < -h.bvNodeCount)) return No(why, "bounding volume out of range");
  }
  return true;
}

int NavTilePolygons(const std::vector<unsigned char>& data) {
  dtMeshHeader h;
  std::memcpy(&h, data.data(), sizeof h);
  return h.polyCount;
}

}  // namespace engine
