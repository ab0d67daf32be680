#pragma once
// One pass's meshes, drawn in as few calls as they allow: renderers that
// share a mesh, a texture, its tiling and their facing (a mirroring scale
// turns the faces) go out as one instanced draw, each instance with its own
// model matrix and colour. The instances of a pass go to the card in one
// upload. Nothing is allocated once the lists have grown to a scene's size.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace engine {
class MeshRenderer;
struct Mesh;
struct Texture;
}  // namespace engine

namespace app {

class GpuCache;

class MeshBatches {
 public:
  MeshBatches() = default;
  MeshBatches(const MeshBatches&) = delete;
  MeshBatches& operator=(const MeshBatches&) = delete;
  ~MeshBatches() { Release(); }

  // Needs the GL context current; Release before the context goes.
  void Init();
  void Release();

  void Clear();
  // `distance` orders a pass drawn back to front.
  void Add(engine::MeshRenderer& r, float distance = 0);
  // Groups what can share a draw (or, back to front, only neighbours that
  // share it) and uploads the instances.
  void Prepare(bool backToFront);
  // Draws the prepared batches with the bound program; `texScale` is its
  // tiling uniform (-1 for a depth-only program, which binds no texture).
  // Returns the number of draw calls.
  int Draw(GpuCache& cache, GLint texScale);

  size_t size() const { return items_.size(); }

 private:
  struct Item {
    engine::MeshRenderer* renderer;
    const engine::Mesh* mesh;
    const engine::Texture* texture;
    engine::Vector2 texScale;
    bool mirrored;
    float distance;
    uint32_t slot;  // its instance in `scratch_`
  };
  static bool SameBatch(const Item& a, const Item& b);

  std::vector<Item> items_;
  std::vector<float> scratch_;    // instances in the order they were added
  std::vector<float> instances_;  // in draw order, as uploaded
  GLuint buffer_ = 0;
  GLsizeiptr bufferBytes_ = 0;
};

}  // namespace app
