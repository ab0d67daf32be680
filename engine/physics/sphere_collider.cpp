/*
 * Derives a sphere's world bounds, triangle mesh, Bullet shape and volume from one local radius,
 * all sized through ScaledRadius so that they agree under a non-uniform scale.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/physics/collider_reflect.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/shape_mesh.h"

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  ReflectColliderFields(t)
      .field("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius);
}

// Radius 0.5 under scale (1, 3, 2) gives 1.5. The floor of 1e-4 keeps a zero radius or scale from
// producing an empty shape.
float SphereCollider::ScaledRadius(const Vector3& scale) const {
  return std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
}

Bounds SphereCollider::bounds() const {
  Vector3 p;
  Quaternion q;
  ShapePose(p, q);
  return {p, Vector3(ScaledRadius(AbsScale(transform())))};
}

void SphereCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  Vector3 p;
  Quaternion q;
  ShapePose(p, q);
  AppendCapsuleTriangles(p, q, ScaledRadius(AbsScale(transform())), 0, vertices, indices);
}

btCollisionShape* SphereCollider::BuildShape(const Vector3& scale) {
  // ShapeChanged compares `radius` with this copy, so every build has to refresh it.
  builtRadius_ = radius;
  return new btSphereShape(ScaledRadius(scale));
}

float SphereCollider::Volume(const Vector3& scale) const {
  const float r = ScaledRadius(scale);
  return 4.18879f * r * r * r;
}

}  // namespace engine
