#pragma once
// A height field. The object's origin is the terrain's corner; the terrain
// spans `size.x` along +X and `size.z` along +Z, with `resolution` x
// `resolution` height samples in [0, 1] of `size.y`, row by row along +Z,
// each row along +X.
#include "engine/physics/collider.h"

namespace engine {

class TerrainCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "TerrainCollider";
  static void Reflect(TypeBuilder<TerrainCollider>& t);

  ~TerrainCollider() override;

  int resolution = 0;
  Vector3 size{100, 30, 100};
  std::vector<float> heights;

  // A block of samples (row by row along +Z); out-of-range parts are
  // skipped. Writing rebuilds the simulation shape at the next step.
  void GetHeights(int xBase, int zBase, int width, int length, float* out) const;
  void SetHeights(int xBase, int zBase, int width, int length, const float* values);
  // World height of the surface below or above `worldPoint`; false outside.
  bool SampleHeight(const Vector3& worldPoint, float& height) const;
  void MarkHeightsChanged() {
    ++heightsVersion_;
    MarkShapeChanged();
  }
  // Goes up on every write through SetHeights or MarkHeightsChanged (the
  // 3D view rebuilds the terrain's surface when it changes).
  uint64_t heightsVersion() const { return heightsVersion_; }
  std::string Problem() const;

  Bounds bounds() const override;
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

 protected:
  btCollisionShape* BuildShape(const Vector3& scale) override;
  bool ShapeChanged() const override { return resolution != builtResolution_ || size != builtSize_; }
  Vector3 ShapeOffset(const Vector3& scale) const override;
  float Volume(const Vector3&) const override { return 0; }
  bool IsConcave() const override { return true; }

 private:
  float HeightRange(float& minH, float& maxH) const;
  std::vector<float> baked_;  // metres, scaled; the Bullet shape points into it
  float bakedMin_ = 0, bakedMax_ = 0;
  uint64_t heightsVersion_ = 0;
  int builtResolution_ = -1;
  Vector3 builtSize_{0, 0, 0};
};

}  // namespace engine
