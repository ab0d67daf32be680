/*
 * Keeps enabled lights listed in their world's RenderWorld; the directional lookup searches the
 * world itself and doesn't use that list.
 */
#include "engine/render/light.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/render/render_world.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& t) {
  ZORN_FIELD(t, lightType);
  ZORN_FIELD(t, color);
  ZORN_FIELD(t, intensity);
  ZORN_FIELD(t, range);
  ZORN_FIELD(t, spotAngle);
  ZORN_FIELD(t, cookie);
}

Light* Light::FirstActiveDirectional(const World& world) {
  // Scratch storage kept per thread, so repeated calls reuse its capacity; clearing it drops
  // pointers from the previous call.
  static thread_local std::vector<Light*> lights;
  lights.clear();
  world.FindObjectsOfType(lights);
  for (Light* l : lights)
    if (l->lightType == LightType::Directional) return l;
  return nullptr;
}

void Light::OnEnable() { RenderWorld::Of(world()).Add(this); }
void Light::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Find(world())) rw->Remove(this);
}

}  // namespace engine
