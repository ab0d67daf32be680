/*
 * Answers questions about a terrain's surface by combining the texture weights held here with the
 * heights held by the TerrainCollider on the same object. Height calls are passed on to that
 * collider, while layer lookups turn a world point into the nearest weight sample and compare the
 * weights there. Problem is the shared check: when it finds the weight table unusable, lookups
 * fall back to the first layer. Enabling adds the terrain to the RenderWorld, which Active later
 * searches.
 */
#include "engine/render/terrain.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/render_world.h"

namespace engine {

void TerrainLayer::Reflect(StructBuilder<TerrainLayer>& s) {
  ZORN_FIELD(s, texture);
  ZORN_FIELD(s, color);
  ZORN_FIELD(s, tileSize);
}

void Terrain::Reflect(TypeBuilder<Terrain>& t) {
  ZORN_FIELD(t, layers);
  ZORN_FIELD(t, alphamapResolution);
  ZORN_FIELD(t, alphamaps);
}

Terrain* Terrain::activeTerrain() {
  const World* w = World::CurrentOrNull();
  return w ? Active(*w) : nullptr;
}

Terrain* Terrain::Active(const World& world) {
  const RenderWorld* rw = RenderWorld::Find(world);
  if (!rw) return nullptr;
  // A listed reference may have lost its terrain, so each one is tested before use.
  for (const Ref<Terrain>& r : rw->terrains())
    if (Terrain* t = r.get())
      if (t->isActiveAndEnabled()) return t;
  return nullptr;
}

TerrainCollider* Terrain::collider() const { return GetComponent<TerrainCollider>(); }

bool Terrain::IsTerrainCollider(const Collider* c) const {
  // Without the null test, a null `c` would match a terrain that has no collider.
  return c && c == static_cast<const Collider*>(collider());
}

std::string Terrain::Problem() const {
  // Zero resolution with no weights is valid and means nothing is painted. Otherwise the count
  // must match exactly: resolution 2 with 3 layers needs 2 x 2 x 3 = 12 weights.
  if (alphamapResolution == 0 && alphamaps.empty()) return "";
  if (alphamapResolution < 1) return "\"alphamapResolution\" must be at least 1";
  const size_t want = static_cast<size_t>(alphamapResolution) * alphamapResolution * layers.size();
  if (alphamaps.size() != want)
    return "\"alphamaps\" has " + std::to_string(alphamaps.size()) + " weights, expected " +
           std::to_string(alphamapResolution) + " x " + std::to_string(alphamapResolution) + " x " +
           std::to_string(layers.size()) + " layers";
  return "";
}

void Terrain::Awake() {
  if (!collider()) Log::Error("Terrain on \"" + gameObject().Path() + "\" has no TerrainCollider; it has no surface");
  const std::string problem = Problem();
  if (!problem.empty())
    Log::Error("Terrain on \"" + gameObject().Path() + "\": " + problem + "; the first layer covers everything");
  for (const TerrainLayer& l : layers)
    if (l.texture && !l.texture->error.empty())
      Log::Error("Texture \"" + l.texture->path + "\" of \"" + gameObject().Path() + "\": " + l.texture->error +
                 "; drawing a placeholder");
}

float Terrain::Weight(int x, int z, int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return 0;
  if (!Problem().empty() || alphamapResolution == 0) return layer == 0 ? 1.0f : 0.0f;
  if (x < 0 || z < 0 || x >= alphamapResolution || z >= alphamapResolution) return 0;
  // Problem has confirmed the size, so the index stays inside. With resolution 4 and 3 layers,
  // layer 1 at x = 2, z = 1 is (1 x 4 + 2) x 3 + 1 = 19.
  return alphamaps[(static_cast<size_t>(z) * alphamapResolution + x) * layers.size() + layer];
}

int Terrain::DominantTextureIndex(const Vector3& worldPoint) const {
  const TerrainCollider* c = collider();
  if (layers.empty() || !c || !(c->size.x > 0 && c->size.z > 0)) return -1;
  const Vector3 local = transform().InverseTransformPoint(worldPoint);
  const float u = local.x / c->size.x, v = local.z / c->size.z;
  // Written as a negated test so that NaN is rejected too.
  if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return -1;
  if (alphamapResolution == 0 || !Problem().empty()) return 0;
  const int n = alphamapResolution;
  // Samples lie on both edges, so n samples span n - 1 steps: with n = 5, u = 0.7 gives 2.8 and
  // picks sample 3.
  const int x = std::min(n - 1, static_cast<int>(std::lround(u * static_cast<float>(n - 1))));
  const int z = std::min(n - 1, static_cast<int>(std::lround(v * static_cast<float>(n - 1))));
  int best = 0;
  for (int l = 1; l < static_cast<int>(layers.size()); ++l)
    if (Weight(x, z, l) > Weight(x, z, best)) best = l;
  return best;
}

void Terrain::GetHeights(int xBase, int zBase, int width, int length, float* out) const {
  // Without a collider `out` is left untouched, not filled with zeros.
  if (const TerrainCollider* c = collider()) c->GetHeights(xBase, zBase, width, length, out);
}

void Terrain::SetHeights(int xBase, int zBase, int width, int length, const float* values) {
  if (TerrainCollider* c = collider()) c->SetHeights(xBase, zBase, width, length, values);
}

bool Terrain::SampleHeight(const Vector3& worldPoint, float& height) const {
  const TerrainCollider* c = collider();
  return c && c->SampleHeight(worldPoint, height);
}

void Terrain::OnEnable() { RenderWorld::Of(world()).Add(this); }
void Terrain::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Find(world())) rw->Remove(this);
}

}  // namespace engine
