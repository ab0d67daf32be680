/*
 * Turns a local centre and size into world bounds, triangles and a Bullet box. Each path takes the
 * absolute size and the object's absolute scale, so negative values mirror nothing and give the
 * same box. The pose comes from ShapePose in the base class, which calls back into ShapeOffset for
 * the scaled centre.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/physics/collider_reflect.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/shape_mesh.h"

namespace engine {

namespace {
constexpr float kBoxMargin = 0.04f;
constexpr float kMinHalfExtent = 1e-4f;
}  // namespace

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  ReflectColliderFields(t)
      .field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size);
}

Bounds BoxCollider::bounds() const {
  Vector3 p;
  Quaternion q;
  ShapePose(p, q);
  const Vector3 half = glm::abs(size) * 0.5f * AbsScale(transform());
  const glm::mat3 m = glm::mat3_cast(q);
  Vector3 e(0);
  // The columns of m are the box's axes in world space, so summing their absolute values gives the
  // reach along each world axis. Half sizes (1, 2, 3) turned 90 degrees about z give (2, 1, 3).
  for (int i = 0; i < 3; ++i) e += glm::abs(m[i]) * half[i];
  return {p, e};
}

void BoxCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  Vector3 p;
  Quaternion q;
  ShapePose(p, q);
  AppendBoxTriangles(p, glm::abs(size) * 0.5f * AbsScale(transform()), q, vertices, indices);
}

btCollisionShape* BoxCollider::BuildShape(const Vector3& scale) {
  // The raw field is kept, not the scaled one, because ShapeChanged compares it with size.
  builtSize_ = size;
  // A size of 0 on one axis still gets a half extent of 1e-4, so the shape and its margin never
  // become zero.
  const Vector3 half = glm::max(glm::abs(size) * 0.5f * scale, Vector3(kMinHalfExtent));
  auto* shape = new btBoxShape(ToBt(half));
  // The margin stays inside the extents; thin boxes get a thinner one.
  shape->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
  return shape;
}

float BoxCollider::Volume(const Vector3& scale) const {
  const Vector3 s = glm::abs(size) * scale;
  return s.x * s.y * s.z;
}

}  // namespace engine
