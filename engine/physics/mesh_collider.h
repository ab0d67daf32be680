#pragma once
// A static triangle mesh (level geometry). Three indices per triangle; the
// front face is the side (b - a) x (c - a) points to, and rays only hit
// front faces. On a rigid body the mesh moves with the body but adds no
// mass and only collides with boxes, spheres and capsules.
#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "MeshCollider";
  static void Reflect(TypeBuilder<MeshCollider>& t);

  ~MeshCollider() override;

  std::vector<Vector3> vertices;  // local units
  std::vector<int> triangles;

  // Replaces the mesh; the simulation rebuilds it at the next step. Direct
  // edits of the two lists need MarkMeshChanged() to take effect.
  void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
  void MarkMeshChanged() { MarkShapeChanged(); }
  // Why the mesh cannot be used, or empty when it is fine.
  std::string Problem() const;

  Bounds bounds() const override;
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

 protected:
  btCollisionShape* BuildShape(const Vector3& scale) override;
  bool ShapeChanged() const override { return false; }
  Vector3 ShapeOffset(const Vector3&) const override { return {0, 0, 0}; }
  float Volume(const Vector3&) const override { return 0; }
  bool IsConcave() const override { return true; }

 private:
  struct Baked;
  Baked* baked_ = nullptr;  // scaled copy the Bullet shape points into
};

}  // namespace engine
