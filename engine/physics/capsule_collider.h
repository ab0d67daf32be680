#pragma once
// A capsule: a cylinder with a half sphere at each end. `height` is the full
// length including both ends (a height below 2 x radius gives a sphere),
// along the object's X, Y or Z axis (`direction` 0, 1 or 2), centred at
// `center`.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "CapsuleCollider";
  static void Reflect(TypeBuilder<CapsuleCollider>& t);

  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  Bounds bounds() const override;
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
  // World-space centres of the two end spheres, and the scaled radius.
  void WorldSegment(Vector3& a, Vector3& b, float& scaledRadius) const;

 protected:
  btCollisionShape* BuildShape(const Vector3& scale) override;
  bool ShapeChanged() const override {
    return radius != builtRadius_ || height != builtHeight_ || direction != builtDirection_;
  }
  Vector3 ShapeOffset(const Vector3& scale) const override { return center * scale; }
  float Volume(const Vector3& scale) const override;

 private:
  int Axis() const { return direction < 0 || direction > 2 ? 1 : direction; }
  void Scaled(const Vector3& scale, float& r, float& halfSegment) const;
  float builtRadius_ = -1, builtHeight_ = -1;
  int builtDirection_ = -1;
};

}  // namespace engine
