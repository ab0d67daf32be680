/*
 * Serves one grid of normalised heights in three forms that have to agree: direct height sampling,
 * a world-space triangle list and a Bullet height field. Problem is the shared gate: sampling,
 * meshing and shape building all give up when it returns text. BuildShape bakes scaled heights
 * into baked_ and records the inputs it used; ShapeOffset works from those records, so it
 * describes the last build and not the current fields.
 */
#include "engine/physics/terrain_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider_reflect.h"
#include "engine/physics/physics_internal.h"

namespace engine {

TerrainCollider::~TerrainCollider() {
  auto& link = PhysicsAccess::Link(*this);
  // The world lets go of the collider while its shape still exists.
  if (link.world) link.world->Unregister(*this);
  // The shape points into baked_: it goes first.
  delete link.shape;
  link.shape = nullptr;
}

void TerrainCollider::Reflect(TypeBuilder<TerrainCollider>& t) {
  ReflectColliderFields(t)
      .field("resolution", &TerrainCollider::resolution)
      .field("size", &TerrainCollider::size)
      .field("heights", &TerrainCollider::heights);
}

std::string TerrainCollider::Problem() const {
  if (resolution < 2) return "\"resolution\" must be at least 2, got " + std::to_string(resolution);
  // Widened before multiplying, so a large resolution can't overflow int.
  const size_t want = static_cast<size_t>(resolution) * static_cast<size_t>(resolution);
  if (heights.size() != want)
    return "\"heights\" has " + std::to_string(heights.size()) + " values, expected " + std::to_string(resolution) +
           " x " + std::to_string(resolution);
  // Written as a negated test so that NaN sizes are rejected too.
  if (!(size.x > 0 && size.z > 0)) return "\"size\" must be positive along x and z";
  return "";
}

void TerrainCollider::GetHeights(int xBase, int zBase, int width, int length, float* out) const {
  for (int z = 0; z < length; ++z)
    for (int x = 0; x < width; ++x) {
      const int gx = xBase + x, gz = zBase + z;
      // Samples outside the grid, or all of them when `heights` has the wrong length, come back as
      // 0. `out` must hold width * length floats and is filled completely.
      const bool inside = gx >= 0 && gz >= 0 && gx < resolution && gz < resolution &&
                          heights.size() == static_cast<size_t>(resolution) * resolution;
      out[z * width + x] = inside ? heights[static_cast<size_t>(gz) * resolution + gx] : 0.0f;
    }
}

void TerrainCollider::SetHeights(int xBase, int zBase, int width, int length, const float* values) {
  if (heights.size() != static_cast<size_t>(resolution) * resolution) return;
  for (int z = 0; z < length; ++z)
    for (int x = 0; x < width; ++x) {
      // The source index ignores clipping, so a block hanging over the edge stays aligned: with
      // xBase -1, values[0] is dropped and values[1] lands in column 0.
      const int gx = xBase + x, gz = zBase + z;
      if (gx >= 0 && gz >= 0 && gx < resolution && gz < resolution)
        heights[static_cast<size_t>(gz) * resolution + gx] = values[z * width + x];
    }
  // ShapeChanged looks at resolution and size only, so new heights have to be announced
  // explicitly.
  MarkHeightsChanged();
}

bool TerrainCollider::SampleHeight(const Vector3& worldPoint, float& height) const {
  if (!Problem().empty()) return false;
  const Transform& t = transform();
  const Vector3 local = t.InverseTransformPoint(worldPoint);
  // Grid coordinates: with size.x 100 and resolution 5, local x 30 gives fx 1.2, which is cell 1
  // with u 0.2.
  const float fx = local.x / size.x * static_cast<float>(resolution - 1);
  const float fz = local.z / size.z * static_cast<float>(resolution - 1);
  if (fx < 0 || fz < 0 || fx > resolution - 1 || fz > resolution - 1) return false;
  // A point exactly on the far edge belongs to the last cell with u or v equal to 1; without the
  // clamp the lookup would read past the grid.
  const int x0 = std::min(static_cast<int>(fx), resolution - 2), z0 = std::min(static_cast<int>(fz), resolution - 2);
  const float u = fx - x0, v = fz - z0;
  auto h = [&](int x, int z) { return heights[static_cast<size_t>(z) * resolution + x] * size.y; };
  // The same two triangles per cell as the collision shape and the mesh.
  float y;
  // The cell is split along the diagonal from (x0 + 1, z0) to (x0, z0 + 1). At u = v = 0.5 both
  // formulas give the mean of those two corners, so the surface has no step there.
  if (u + v <= 1) y = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * u + (h(x0, z0 + 1) - h(x0, z0)) * v;
  else y = h(x0 + 1, z0 + 1) + (h(x0, z0 + 1) - h(x0 + 1, z0 + 1)) * (1 - u) + (h(x0 + 1, z0) - h(x0 + 1, z0 + 1)) * (1 - v);
  height = t.TransformPoint(Vector3(local.x, y, local.z)).y;
  return true;
}

float TerrainCollider::HeightRange(float& minH, float& maxH) const {
  minH = 0;
  maxH = 0;
  if (heights.empty()) return 0;
  const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
  minH = *lo * size.y;
  maxH = *hi * size.y;
  return maxH - minH;
}

Bounds TerrainCollider::bounds() const {
  float lo, hi;
  HeightRange(lo, hi);
  const Transform& t = transform();
  Bounds b{t.position(), Vector3(0)};
  // The bits of i pick a corner: 5 is (size.x, lo, size.z). All eight are needed because the
  // transform may be rotated. The box starts at the object's origin, which therefore stays inside
  // even when the lowest sample lies above it.
  for (int i = 0; i < 8; ++i)
    b.Encapsulate(t.TransformPoint(Vector3(i & 1 ? size.x : 0, i & 2 ? hi : lo, i & 4 ? size.z : 0)));
  return b;
}

void TerrainCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  if (!Problem().empty()) return;
  const Transform& t = transform();
  const int n = resolution;
  const int base = static_cast<int>(vertices.size());
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const float lx = size.x * static_cast<float>(x) / static_cast<float>(n - 1);
      const float lz = size.z * static_cast<float>(z) / static_cast<float>(n - 1);
      vertices.push_back(t.TransformPoint(Vector3(lx, heights[static_cast<size_t>(z) * n + x] * size.y, lz)));
    }
  for (int z = 0; z + 1 < n; ++z)
    for (int x = 0; x + 1 < n; ++x) {
      const int a = base + z * n + x, b = a + 1, c = a + n, d = c + 1;
      // (b - a) x (c - a) points up for both halves of the cell.
      for (int k : {a, c, b, b, c, d}) indices.push_back(k);
    }
}

Vector3 TerrainCollider::ShapeOffset(const Vector3& scale) const {
  // Bullet centres a height field on its bounds.
  return Vector3(builtSize_.x * scale.x * 0.5f, (bakedMin_ + bakedMax_) * 0.5f, builtSize_.z * scale.z * 0.5f);
}

btCollisionShape* TerrainCollider::BuildShape(const Vector3& scale) {
  // Recorded before the check, so ShapeChanged stays false for the same bad input.
  builtResolution_ = resolution;
  builtSize_ = size;
  const std::string problem = Problem();
  if (!problem.empty()) {
    Log::Error("TerrainCollider on \"" + gameObject().Path() + "\" has no shape: " + problem);
    bakedMin_ = bakedMax_ = 0;
    return nullptr;
  }
  // This may reallocate, and a shape from an earlier build points into the old storage: it can't
  // be used past here.
  baked_.resize(heights.size());
  for (size_t i = 0; i < heights.size(); ++i) baked_[i] = heights[i] * size.y * scale.y;
  const auto [lo, hi] = std::minmax_element(baked_.begin(), baked_.end());
  bakedMin_ = *lo;
  bakedMax_ = *hi;
  // Flat terrain still gets a thin height range: all samples at 15 give 15 to 15.001.
  if (bakedMax_ - bakedMin_ < 1e-3f) bakedMax_ = bakedMin_ + 1e-3f;
  auto* shape = new btHeightfieldTerrainShape(resolution, resolution, baked_.data(), bakedMin_, bakedMax_, 1, false);
  const float n = static_cast<float>(resolution - 1);
  // Bullet spaces samples one unit apart, so this sets the cell size: 100 units at resolution 5
  // and scale 1 give 25. Height stays at 1 because it is baked in.
  shape->setLocalScaling(btVector3(size.x * scale.x / n, 1, size.z * scale.z / n));
  shape->setMargin(0);
  return shape;
}

}  // namespace engine

