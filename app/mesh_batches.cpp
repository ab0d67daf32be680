#include "app/mesh_batches.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "app/gl_shaders.h"
#include "app/gpu_cache.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace app {

void MeshBatches::Init() {
  if (!buffer_) glGenBuffers(1, &buffer_);
}

void MeshBatches::Release() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  bufferBytes_ = 0;
}

void MeshBatches::Clear() {
  items_.clear();
  scratch_.clear();
}

void MeshBatches::Add(engine::MeshRenderer& r, float distance) {
  const engine::Transform& t = r.transform();
  const glm::mat4 model =
      glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation()) * glm::scale(glm::mat4(1), t.lossyScale());
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  const engine::Color c = r.material.drawColor();
  const size_t at = scratch_.size();
  scratch_.resize(at + kInstanceFloats);
  float* f = scratch_.data() + at;
  std::memcpy(f, &model[0][0], 16 * sizeof(float));
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) f[16 + col * 4 + row] = normal[col][row];
  f[19] = f[23] = f[27] = 0;
  f[28] = c.r, f[29] = c.g, f[30] = c.b, f[31] = c.a;
  items_.push_back({&r, r.mesh.get(), r.material.mainTexture.get(), r.material.textureScale,
                    glm::determinant(glm::mat3(model)) < 0, distance, static_cast<uint32_t>(at / kInstanceFloats)});
}

bool MeshBatches::SameBatch(const Item& a, const Item& b) {
  return a.mesh == b.mesh && a.texture == b.texture && a.texScale == b.texScale && a.mirrored == b.mirrored;
}

void MeshBatches::Prepare(bool backToFront) {
  if (backToFront)
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  else
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
      return std::tie(a.mesh, a.texture, a.mirrored, a.texScale.x, a.texScale.y, a.slot) <
             std::tie(b.mesh, b.texture, b.mirrored, b.texScale.x, b.texScale.y, b.slot);
    });
  instances_.resize(scratch_.size());
  for (size_t i = 0; i < items_.size(); ++i)
    std::memcpy(instances_.data() + i * kInstanceFloats, scratch_.data() + size_t{items_[i].slot} * kInstanceFloats,
                kInstanceFloats * sizeof(float));
  if (instances_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(float));
  if (bytes > bufferBytes_) {  // grows to the most a pass ever drew, then stays
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    bufferBytes_ = bytes;
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
}

int MeshBatches::Draw(GpuCache& cache, GLint texScale) {
  int calls = 0;
  const GLsizei stride = kInstanceFloats * sizeof(float);
  for (size_t first = 0; first < items_.size();) {
    size_t end = first + 1;
    while (end < items_.size() && SameBatch(items_[first], items_[end])) ++end;
    const Item& it = items_[first];
    const GpuMesh& g = cache.Mesh(it.renderer->mesh);
    if (g.vao) {
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, buffer_);
      const uintptr_t base = first * static_cast<uintptr_t>(stride);
      auto attr = [&](GLuint index, int size, int offsetFloats) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + static_cast<uintptr_t>(offsetFloats) * sizeof(float)));
        glVertexAttribDivisor(index, 1);
      };
      for (int col = 0; col < 4; ++col) attr(kInstanceModelAttr + static_cast<GLuint>(col), 4, col * 4);
      for (int col = 0; col < 3; ++col) attr(kInstanceNormalAttr + static_cast<GLuint>(col), 3, 16 + col * 4);
      attr(kInstanceColorAttr, 4, 28);
      glFrontFace(it.mirrored ? GL_CCW : GL_CW);
      if (texScale >= 0) {
        glUniform2f(texScale, it.texScale.x, it.texScale.y);
        glBindTexture(GL_TEXTURE_2D, cache.Texture(it.renderer->material.mainTexture));
      }
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
      ++calls;
    }
    first = end;
  }
  return calls;
}

}  // namespace app
