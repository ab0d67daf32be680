#include "world/blast_show.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "weapons/trace_kinds.h"
#include "world/trace_kinds.h"

namespace game {

void ObjectMeshes::Collect(const engine::GameObject& object) {
  std::vector<engine::Renderer*> found;
  object.GetComponentsInChildren(found, true);
  meshes_.assign(found.begin(), found.end());
}

void ObjectMeshes::Show(bool shown) const {
  for (const engine::Ref<engine::Renderer>& r : meshes_)
    if (engine::Renderer* m = r.get()) m->SetEnabled(shown);
}

void TraceExplosion(const engine::GameObject& object, const engine::Vector3& at, const char* cause, bool pooled) {
  if (!engine::trace::On()) return;
  const kinds::TracePosition pos(at);
  engine::trace::Emit(kinds::Explosion,
                      {{"object", object.name}, {"position", pos.view()}, {"cause", cause}, {"pooled", pooled}});
}

float ScaledPitch(float low) {
  const float ts = engine::Time::timeScale();
  return engine::Random::Range(low * ts, ts);
}

}  // namespace game
