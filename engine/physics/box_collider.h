#pragma once
// A box: `size` along the object's axes, centred at `center` (local units,
// scaled with the object).
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "BoxCollider";
  static void Reflect(TypeBuilder<BoxCollider>& t);

  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};

  Bounds bounds() const override;
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

 protected:
  btCollisionShape* BuildShape(const Vector3& scale) override;
  bool ShapeChanged() const override { return size != builtSize_; }
  Vector3 ShapeOffset(const Vector3& scale) const override { return center * scale; }
  float Volume(const Vector3& scale) const override;

 private:
  Vector3 builtSize_{0, 0, 0};
};

}  // namespace engine
