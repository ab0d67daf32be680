#include "weapons/free_pooled_objects.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "weapons/arrow_object.h"
#include "weapons/fade_out_decals.h"
#include "weapons/kiv_object_pool.h"

namespace game {

namespace {
bool Within(const engine::Transform* t, const engine::GameObject& obj) {
  return t && t->IsChildOf(obj.transform());
}
}  // namespace

void FreeArrows(engine::GameObject& body) {
  std::vector<ArrowObject*> arrows;
  body.GetComponentsInChildren(arrows, true);
  for (ArrowObject* arrow : arrows)
    if (&arrow->gameObject() != &body) arrow->Free();  // an arrow lying as a pickup frees what is in it, not itself
  // Arrows ride along with what they stuck in without being its children.
  KivObjectPool* pool = KivObjectPool::instance();
  if (!pool) return;
  for (MultiDimensionalPool& entry : pool->objRegistry)
    for (const auto& ref : entry.pooledObjs) {
      engine::GameObject* o = ref.get();
      ArrowObject* arrow = o && o->activeSelf() ? o->GetComponent<ArrowObject>() : nullptr;
      const engine::Collider* in = arrow ? arrow->stuckIn() : nullptr;
      if (in && o != &body && Within(&in->transform(), body)) arrow->Free();
    }
}

void FreePooledObjects(engine::GameObject& obj) {
  if (KivObjectPool* pool = KivObjectPool::instance())
    for (MultiDimensionalPool& entry : pool->objRegistry)
      for (const auto& ref : entry.pooledObjs) {
        engine::GameObject* hole = ref.get();
        engine::Transform* first = hole && hole->activeSelf() ? hole->transform().GetChild(0) : nullptr;
        FadeOutDecals* decal = first ? first->gameObject().GetComponent<FadeOutDecals>() : nullptr;
        if (decal && Within(decal->surface(), obj)) pool->RecyclePooledObj(hole);
      }
  FreeArrows(obj);
}

}  // namespace game
