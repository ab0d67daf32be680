#include "app/gpu_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/terrain_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/terrain.h"
#include "engine/render/texture.h"

namespace app {

namespace {
// Interleaved vertex: position, normal, uv, colour.
constexpr int kMeshFloats = 3 + 3 + 2 + 4;
// Terrain vertex: position, normal.
constexpr int kTerrainFloats = 3 + 3;

// Size, stride and offset count floats, not bytes. The pointer argument is really a byte offset
// into the buffer bound to GL_ARRAY_BUFFER, so that buffer and the vertex array must be bound
// first.
void Attribute(GLuint index, int size, int stride, int offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride * sizeof(float),
                        reinterpret_cast<const void*>(static_cast<uintptr_t>(offset * sizeof(float))));
}

// Attribute i takes layout[i] floats and starts where the previous one ended. The mesh layout {3,
// 3, 2, 4} gives offsets 0, 3, 6 and 8 in a stride of 12 floats, or 48 bytes.
GpuMesh Upload(const std::vector<float>& vertices, const std::vector<uint32_t>& indices, const int* layout, int parts,
               int stride) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  // The vertex array records this binding, so it must be made while the array is bound and left in
  // place until the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  int offset = 0;
  for (int i = 0; i < parts; ++i) {
    Attribute(static_cast<GLuint>(i), layout[i], stride, offset);
    offset += layout[i];
  }
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(indices.size());
  return g;
}
}  // namespace

void GpuCache::Init() {
  if (white_) return;
  const uint8_t px[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The texture has one level only; the default minifying filter expects mipmaps and would leave
  // it incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Zeroing the struct makes a second call do nothing and shows Terrain that there is no upload.
void GpuCache::Free(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  m = {};
}

void GpuCache::Free(GpuTerrain& t) {
  Free(t.mesh);
  if (t.weights) glDeleteTextures(1, &t.weights);
  t.weights = 0;
}

void GpuCache::Release() {
  for (auto& [k, e] : meshes_) Free(e.gpu);
  for (auto& [k, e] : terrains_) Free(e.gpu);
  for (auto& [k, e] : textures_) glDeleteTextures(1, &e.id);
  meshes_.clear();
  terrains_.clear();
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

// A use count of 1 means that only the cache still holds the object. Terrains are not owned here,
// so their entries go once the handle no longer yields a terrain.
void GpuCache::DropUnused() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (it->second.mesh.use_count() == 1) {
      Free(it->second.gpu);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  for (auto it = textures_.begin(); it != textures_.end();)
    if (it->second.texture.use_count() == 1) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  for (auto it = terrains_.begin(); it != terrains_.end();)
    if (!it->second.terrain.get()) {
      Free(it->second.gpu);
      it = terrains_.erase(it);
    } else {
      ++it;
    }
}

// The entry shares ownership of the mesh, so its address cannot be reused while it serves as the
// key. The upload happens once: later edits to the same mesh object are not picked up. The
// returned reference survives later insertions but not the erasure of its entry.
const GpuMesh& GpuCache::Mesh(const std::shared_ptr<const engine::Mesh>& mesh) {
  if (!mesh) return empty_;
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) return it->second.gpu;
  const engine::Mesh& m = *mesh;
  vertexScratch_.clear();
  vertexScratch_.reserve(m.positions.size() * kMeshFloats);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    // Attribute lists may be shorter than the positions; the missing values become an upward
    // normal, zero texture coordinates and white.
    const engine::Vector3 n = i < m.normals.size() ? m.normals[i] : engine::Vector3(0, 1, 0);
    const engine::Vector2 uv = i < m.uvs.size() ? m.uvs[i] : engine::Vector2(0, 0);
    const engine::Vector4 c = i < m.colors.size() ? m.colors[i] : engine::Vector4(1);
    vertexScratch_.insert(vertexScratch_.end(),
                          {m.positions[i].x, m.positions[i].y, m.positions[i].z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  static const int layout[] = {3, 3, 2, 4};
  MeshEntry e{mesh, Upload(vertexScratch_, m.indices, layout, 4, kMeshFloats)};
  return meshes_.emplace(mesh.get(), std::move(e)).first->second.gpu;
}

GLuint GpuCache::Texture(const engine::Texture* t, const std::shared_ptr<const engine::Texture>& keep) {
  if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() != static_cast<size_t>(t->width) * t->height * 4)
    return white_;
  auto it = textures_.find(t);
  if (it != textures_.end()) return it->second.id;
  // Rows go bottom first, so texture coordinate (0, 0) is the picture's bottom left.
  std::vector<uint8_t> flipped(t->rgba.size());
  const size_t row = static_cast<size_t>(t->width) * 4;
  for (int y = 0; y < t->height; ++y)
    std::memcpy(flipped.data() + row * y, t->rgba.data() + row * (t->height - 1 - y), row);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // Bilinear within the nearest mip level: half the lookups of trilinear, which the
  // software renderer feels on every textured pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->width <= 4 ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_.emplace(t, TextureEntry{keep, id});
  return id;
}

const GpuTerrain& GpuCache::Terrain(engine::Terrain& terrain) {
  TerrainEntry& e = terrains_[&terrain];
  if (e.terrain.get() != &terrain) {  // new, or another terrain now at this address
    Free(e.gpu);
    e.terrain = &terrain;
    e.version = ~uint64_t(0);
  }
  const engine::TerrainCollider* c = terrain.collider();
  if (!c) return emptyTerrain_;
  if (e.version != c->heightsVersion() || !e.gpu.mesh.vao) {
    Free(e.gpu);
    BuildTerrain(terrain, e);
    e.version = c->heightsVersion();
  }
  return e.gpu;
}

void GpuCache::BuildTerrain(engine::Terrain& t, TerrainEntry& e) {
  const engine::TerrainCollider& c = *t.collider();
  const int n = c.resolution;
  if (!c.Problem().empty()) return;
  auto height = [&](int x, int z) {
    x = std::clamp(x, 0, n - 1);
    z = std::clamp(z, 0, n - 1);
    return c.heights[static_cast<size_t>(z) * n + x] * c.size.y;
  };
  const float dx = c.size.x / static_cast<float>(n - 1), dz = c.size.z / static_cast<float>(n - 1);
  // The weights: one texel a sample (a single white texel without any).
  const int a = t.alphamapResolution > 0 && t.Problem().empty() ? t.alphamapResolution : 1;
  weightScratch_.assign(static_cast<size_t>(a) * a * 4, 0);
  for (int z = 0; z < a; ++z)
    for (int x = 0; x < a; ++x)
      for (int layer = 0; layer < 4; ++layer) {
        const float w = t.alphamapResolution > 0 ? t.Weight(x, z, layer) : (layer == 0 ? 1.0f : 0.0f);
        weightScratch_[(static_cast<size_t>(z) * a + x) * 4 + layer] =
            static_cast<uint8_t>(std::lround(std::clamp(w, 0.0f, 1.0f) * 255));
      }
  glGenTextures(1, &e.gpu.weights);
  glBindTexture(GL_TEXTURE_2D, e.gpu.weights);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, a, a, 0, GL_RGBA, GL_UNSIGNED_BYTE, weightScratch_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  vertexScratch_.clear();
  vertexScratch_.reserve(static_cast<size_t>(n) * n * kTerrainFloats);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      engine::Vector3 normal(-(height(x + 1, z) - height(x - 1, z)) / (2 * dx), 1,
                             -(height(x, z + 1) - height(x, z - 1)) / (2 * dz));
      normal = glm::normalize(normal);
      vertexScratch_.insert(vertexScratch_.end(), {x * dx, height(x, z), z * dz, normal.x, normal.y, normal.z});
    }
  indexScratch_.clear();
  for (int z = 0; z + 1 < n; ++z)
    for (int x = 0; x + 1 < n; ++x) {
      const uint32_t i = static_cast<uint32_t>(z * n + x), r = i + 1, u = i + static_cast<uint32_t>(n), ur = u + 1;
      // (b - a) x (c - a) points up for both halves of the cell.
      indexScratch_.insert(indexScratch_.end(), {i, u, r, r, u, ur});
    }
  static const int layout[] = {3, 3};
  e.gpu.mesh = Upload(vertexScratch_, indexScratch_, layout, 2, kTerrainFloats);
}

}  // namespace app
