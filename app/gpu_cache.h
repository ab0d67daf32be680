#pragma once
// What the 3D view keeps on the graphics card: each mesh and texture
// uploaded once (kept while anything still uses it), and each terrain's
// surface, rebuilt when its heights change.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"

namespace engine {
struct Mesh;
struct Texture;
class Terrain;
}  // namespace engine

namespace app {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

// A terrain's surface and its layer weights as a texture (red to alpha for
// layers 0 to 3, one texel a weight sample, blended between samples), so the
// weights stay sharp however coarse the surface's grid.
struct GpuTerrain {
  GpuMesh mesh;
  GLuint weights = 0;
};

class GpuCache {
 public:
  GpuCache() = default;
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;
  ~GpuCache() { Release(); }

  // Needs the GL context current; Release before the context goes.
  void Init();
  void Release();

  const GpuMesh& Mesh(const std::shared_ptr<const engine::Mesh>& mesh);
  // White for none.
  GLuint Texture(const engine::Texture* texture, const std::shared_ptr<const engine::Texture>& keep);
  GLuint Texture(const std::shared_ptr<const engine::Texture>& t) { return Texture(t.get(), t); }
  const GpuTerrain& Terrain(engine::Terrain& terrain);

  // Lets go of what nothing outside the cache uses any more (after a scene change).
  void DropUnused();
  size_t meshCount() const { return meshes_.size(); }

 private:
  struct MeshEntry {
    std::shared_ptr<const engine::Mesh> mesh;
    GpuMesh gpu;
  };
  struct TextureEntry {
    std::shared_ptr<const engine::Texture> texture;
    GLuint id = 0;
  };
  struct TerrainEntry {
    engine::Ref<engine::Terrain> terrain;
    uint64_t version = ~uint64_t(0);
    GpuTerrain gpu;
  };
  void BuildTerrain(engine::Terrain& t, TerrainEntry& e);
  static void Free(GpuMesh& m);
  static void Free(GpuTerrain& t);

  std::unordered_map<const engine::Mesh*, MeshEntry> meshes_;
  std::unordered_map<const engine::Texture*, TextureEntry> textures_;
  std::unordered_map<const engine::Terrain*, TerrainEntry> terrains_;
  GLuint white_ = 0;
  GpuMesh empty_;
  GpuTerrain emptyTerrain_;
  std::vector<uint8_t> weightScratch_;
  std::vector<float> vertexScratch_;
  std::vector<uint32_t> indexScratch_;
};

}  // namespace app
