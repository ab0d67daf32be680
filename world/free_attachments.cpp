#include "world/free_attachments.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "weapons/arrow_object.h"
#include "weapons/fade_out_decals.h"
#include "weapons/kiv_object_pool.h"

namespace game {

namespace {
bool Under(const engine::Transform* t, const engine::Transform& root) { return t && t->IsChildOf(root); }
}  // namespace

int FreeAttachments(const engine::GameObject& object) {
  KivObjectPool* pool = KivObjectPool::instance();
  if (!pool) return 0;
  const engine::Transform& root = object.transform();
  int freed = 0;
  // Holes and arrows in use are the active copies of the pool's entries.
  for (MultiDimensionalPool& entry : pool->objRegistry) {
    for (const engine::Ref<engine::GameObject>& ref : entry.pooledObjs) {
      engine::GameObject* copy = ref.get();
      if (!copy || !copy->activeSelf()) continue;
      if (ArrowObject* arrow = copy->GetComponent<ArrowObject>()) {
        if (Under(arrow->stuckIn(), root)) {
          arrow->Free();
          ++freed;
        }
        continue;
      }
      engine::Transform* first = copy->transform().childCount() > 0 ? copy->transform().GetChild(0) : nullptr;
      FadeOutDecals* decal = first ? first->gameObject().GetComponent<FadeOutDecals>() : nullptr;
      if (decal && Under(decal->surface(), root)) {
        decal->ReturnToPool();
        ++freed;
      }
    }
  }
  return freed;
}

}  // namespace game
