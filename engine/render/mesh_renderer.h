#pragma once
// Draws a mesh (a built-in primitive or a glTF file, see mesh.h) with the
// object's transform and the renderer's material. Without a mesh it draws
// nothing; with a file that could not be read it draws the box and says so.
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";
  static void Reflect(TypeBuilder<MeshRenderer>& t);

  std::shared_ptr<const Mesh> mesh;

  Bounds bounds() const override;
  void Awake() override;
};

// The box around `local` after `m` (a local-to-world matrix).
Bounds TransformBounds(const Bounds& local, const glm::mat4& m);

}  // namespace engine
