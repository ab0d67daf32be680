/*
 * Exposes the renderer's fields to reflection, reports bad assets on Awake and works out the
 * world-space box of the mesh.
 */
#include "engine/render/mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  ZORN_FIELD(t, mesh);
  // The material is declared in a base class, so its member pointer is cast to this class's type.
  t.field("material", static_cast<Material MeshRenderer::*>(&MeshRenderer::material));
}

void MeshRenderer::Awake() { ReportBadAssets(); }

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
  // Centre moves with the matrix; extents grow by the absolute rotation-scale.
  const Vector3 c = Vector3(m * glm::vec4(local.center, 1));
  // A unit cube turned 45 degrees about Y gets the x extent 0.707 * 0.5 + 0.707 * 0.5 = 0.707.
  Vector3 e{0, 0, 0};
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * local.extents[col];
  return {c, e};
}

Bounds MeshRenderer::bounds() const {
  if (!mesh) return {transform().position(), {0, 0, 0}};
  const Transform& t = transform();
  const glm::mat4 m = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation()) *
                      glm::scale(glm::mat4(1), t.lossyScale());
  return TransformBounds(mesh->bounds, m);
}

}  // namespace engine
