/*
 * Keeps a renderer in its world's RenderWorld while it is enabled, and logs a broken texture or
 * mesh once for each renderer.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"

namespace engine {

void Renderer::OnEnable() { RenderWorld::Of(world()).Add(this); }
// Find can give null, in which case there is no list to leave.
void Renderer::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Find(world())) rw->Remove(this);
}

void Renderer::ReportBadAssets() {
  // The flag is set only after something was logged, so calls that find nothing wrong keep
  // checking.
  if (reported_) return;
  const Texture* tex = material.mainTexture.get();
  if (tex && !tex->error.empty()) {
    Log::Error("Texture \"" + tex->path + "\" of \"" + gameObject().Path() + "\": " + tex->error +
               "; drawing a placeholder");
    reported_ = true;
  }
  if (const auto* mr = dynamic_cast<const MeshRenderer*>(this); mr && mr->mesh && !mr->mesh->error.empty()) {
    Log::Error("Mesh \"" + mr->mesh->path + "\" of \"" + gameObject().Path() + "\": " + mr->mesh->error +
               "; drawing a placeholder");
    reported_ = true;
  }
}

}  // namespace engine
