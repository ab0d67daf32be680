#pragma once
// The look of a height field: texture layers blended by weights, over the
// TerrainCollider on the same object, whose heights it reads and writes (so
// the surface drawn, the surface walked on and the heights the game reads
// are always the same).
//
// Weights ("alphamaps") are `alphamapResolution` x `alphamapResolution`
// samples over the terrain, row by row along +Z, each row along +X, one
// weight per layer for each sample. Without weights the first layer covers
// everything.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/render/texture.h"

namespace engine {

class Collider;
class TerrainCollider;
template <class S>
class StructBuilder;

struct TerrainLayer {
  std::shared_ptr<const Texture> texture;
  Color color = Color::White();  // multiplies the texture
  Vector2 tileSize{10, 10};      // metres covered by one repeat of the texture

  static void Reflect(StructBuilder<TerrainLayer>& s);
};

class Terrain : public Component {
 public:
  static constexpr const char* kTypeName = "Terrain";
  static void Reflect(TypeBuilder<Terrain>& t);

  std::vector<TerrainLayer> layers;
  int alphamapResolution = 0;
  std::vector<float> alphamaps;

  // The first enabled terrain on an active object; null when there is none.
  static Terrain* activeTerrain();
  static Terrain* Active(const World& world);

  TerrainCollider* collider() const;
  bool IsTerrainCollider(const Collider* c) const;

  // The layer with the largest weight at the sample nearest to the point
  // (the first of equal ones; layer 0 without weights); -1 off the terrain
  // or without layers.
  int DominantTextureIndex(const Vector3& worldPoint) const;
  // Weight of `layer` at sample (x, z); 0 outside.
  float Weight(int x, int z, int layer) const;

  // Height samples in [0, 1] of the collider's height, row by row along +Z.
  // Parts of a block outside the terrain are skipped (read as 0); a block
  // of 0 x 0 is allowed and still counts as a write.
  void GetHeights(int xBase, int zBase, int width, int length, float* out) const;
  void SetHeights(int xBase, int zBase, int width, int length, const float* values);
  // World height of the surface at the point's x and z; false off the terrain.
  bool SampleHeight(const Vector3& worldPoint, float& height) const;

  // What is wrong with the weights, or empty.
  std::string Problem() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
