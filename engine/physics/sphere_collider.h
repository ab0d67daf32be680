#pragma once
// A sphere of `radius` around `center` (local units; the radius scales with
// the largest axis of the object's scale).
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "SphereCollider";
  static void Reflect(TypeBuilder<SphereCollider>& t);

  Vector3 center{0, 0, 0};
  float radius = 0.5f;

  Bounds bounds() const override;
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

 protected:
  btCollisionShape* BuildShape(const Vector3& scale) override;
  bool ShapeChanged() const override { return radius != builtRadius_; }
  Vector3 ShapeOffset(const Vector3& scale) const override { return center * scale; }
  float Volume(const Vector3& scale) const override;

 private:
  float ScaledRadius(const Vector3& scale) const;
  float builtRadius_ = -1;
};

}  // namespace engine
