/*
 * Gathers the triangles of eligible colliders into one vertex and index list with its bounds, and
 * hashes that list together with the build settings. The hash follows the order of the data, so
 * the same geometry collected in a different order gets a different key.
 */
#include "engine/navigation/nav_geometry.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {
// Reads each object's own flag up the parent chain, and counts an object waiting to be destroyed
// as inactive.
bool ActiveChain(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf() || t->gameObject().destroyPending()) return false;
  return true;
}

// A running FNV-1a hash: each call continues from the state the last one left.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};
}  // namespace

void CollectNavInput(World& world, uint32_t layerMask, NavInput& out) {
  out.vertices.clear();
  out.triangles.clear();
  out.colliders = 0;
  std::vector<Collider*> colliders;
  for (GameObject* root : world.roots()) root->GetComponentsInChildren<Collider>(colliders, true);
  std::vector<Vector3> v;
  std::vector<int> t;
  for (Collider* c : colliders) {
    const GameObject& o = c->gameObject();
    if (!c->enabled() || c->isTrigger || !ActiveChain(o)) continue;
    // The mask keeps the shift below 32, where it would be undefined.
    if (!(layerMask & (1u << (o.layer() & 31))) || c->attachedRigidbody()) continue;
    v.clear();
    t.clear();
    c->AppendTriangles(v, t);
    if (t.empty()) continue;
    ++out.colliders;
    // Each collider's indices start at 0, so they are shifted past the vertices already stored:
    // after 8 vertices, index 2 becomes 10.
    const int base = static_cast<int>(out.vertices.size() / 3);
    for (const Vector3& p : v) out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
    for (int i : t) out.triangles.push_back(base + i);
  }
  for (int k = 0; k < 3; ++k) {
    // Starts inverted so that the first vertex sets both ends; without vertices the bounds become
    // zero below.
    out.bmin[k] = std::numeric_limits<float>::max();
    out.bmax[k] = -std::numeric_limits<float>::max();
  }
  for (size_t i = 0; i < out.vertices.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      out.bmin[k] = std::min(out.bmin[k], out.vertices[i + k]);
      out.bmax[k] = std::max(out.bmax[k], out.vertices[i + k]);
    }
  if (out.vertices.empty())
    for (int k = 0; k < 3; ++k) out.bmin[k] = out.bmax[k] = 0;
}

uint64_t NavInputKey(const NavInput& input, const NavBuildSettings& s) {
  Fnv f;
  const uint32_t version = 1;  // of the build and the cache file
  f.Value(version);
  f.Value(s.layerMask);
  // Values are hashed one by one, which keeps struct padding out of the key. A new setting that
  // affects the build must be added here, or old meshes would still match.
  for (float x : {s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlope, s.cellSize, s.cellHeight, s.regionMinSize,
                  s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
    f.Value(x);
  f.Value(s.tileSize);
  f.Bytes(input.vertices.data(), input.vertices.size() * sizeof(float));
  f.Bytes(input.triangles.data(), input.triangles.size() * sizeof(int));
  return f.h;
}

}  // namespace engine
