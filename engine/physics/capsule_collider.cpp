/*
 * Reduces the capsule's fields and the object's scale to a radius and a half segment, the distance
 * from the middle to each end sphere's centre. Bounds, triangles, the Bullet shape and the volume
 * all start from that pair, so they agree on the same capsule. Axis() treats a direction outside 0
 * to 2 as Y.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/physics/collider_reflect.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/shape_mesh.h"

namespace engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  ReflectColliderFields(t)
      .field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

// Expects absolute scale. The larger of the two scales across the axis sets the radius, since a
// capsule stays round. With radius 0.5, height 2, direction 1 and scale (1, 2, 3), r is 0.5 * 3 =
// 1.5 and halfSegment is 2 * 2 * 0.5 - 1.5 = 0.5.
void CapsuleCollider::Scaled(const Vector3& scale, float& r, float& halfSegment) const {
  const int a = Axis();
  const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  r = std::max(std::abs(radius) * across, 1e-4f);
  // Clamped at 0 when the height is used up by the two ends, which leaves a sphere.
  halfSegment = std::max(0.0f, std::abs(height) * scale[a] * 0.5f - r);
}

namespace {
// Turns the mesh helper's Y axis onto the capsule's own axis.
Quaternion YToAxis(int axis) {
  if (axis == 0) return AngleAxis(-90, Vector3(0, 0, 1));  // Y -> X
  if (axis == 2) return AngleAxis(90, Vector3(1, 0, 0));   // Y -> Z
  return Identity();
}
}  // namespace

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& scaledRadius) const {
  Vector3 p;
  Quaternion q;
  ShapePose(p, q);
  float hs = 0;
  Scaled(AbsScale(transform()), scaledRadius, hs);
  Vector3 axis(0);
  axis[Axis()] = 1;
  const Vector3 d = q * axis;
  a = p + d * hs;
  b = p - d * hs;
}

Bounds CapsuleCollider::bounds() const {
  Vector3 a, b;
  float r;
  WorldSegment(a, b, r);
  // The box around the two end centres, grown by the radius on every side, is exact for any
  // rotation.
  return Bounds::FromMinMax(glm::min(a, b) - Vector3(r), glm::max(a, b) + Vector3(r));
}

void CapsuleCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  Vector3 p;
  Quaternion q;
  ShapePose(p, q);
  float r, hs;
  Scaled(AbsScale(transform()), r, hs);
  AppendCapsuleTriangles(p, q * YToAxis(Axis()), r, hs, vertices, indices);
}

btCollisionShape* CapsuleCollider::BuildShape(const Vector3& scale) {
  // These three are what ShapeChanged compares against, so a new shape field must be recorded here
  // as well.
  builtRadius_ = radius;
  builtHeight_ = height;
  builtDirection_ = direction;
  float r, hs;
  Scaled(scale, r, hs);
  switch (Axis()) {
    // Bullet takes the distance between the end sphere centres, not the full height.
    case 0: return new btCapsuleShapeX(r, 2 * hs);
    case 2: return new btCapsuleShapeZ(r, 2 * hs);
    default: return new btCapsuleShape(r, 2 * hs);
  }
}

float CapsuleCollider::Volume(const Vector3& scale) const {
  float r, hs;
  Scaled(scale, r, hs);
  // The two half spheres make one sphere (4.18879 is 4/3 pi), and the cylinder between them is 2 *
  // hs long. With r and hs both 0.5 that is about 0.524 + 0.785 = 1.309.
  return 4.18879f * r * r * r + 3.14159265f * r * r * 2 * hs;
}

}  // namespace engine
