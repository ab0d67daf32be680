#include "weapons/kiv_object_pool.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/clone.h"
#include "player/main_player.h"
#include "weapons/trace_kinds.h"

namespace game {

namespace {
engine::Ref<KivObjectPool> g_instance;

// The player's capsule, through the main camera's link to the player.
engine::Collider* PlayerCapsule(engine::World& world) {
  engine::GameObject* player = FindMainPlayer(world);
  return player ? player->GetComponent<engine::CapsuleCollider>() : nullptr;
}

void IgnorePlayer(engine::GameObject& copy, engine::Collider& capsule) {
  std::vector<engine::Collider*> colliders;
  copy.GetComponentsInChildren(colliders, true);
  for (engine::Collider* c : colliders) engine::Physics::IgnoreCollision(*c, capsule);
}
}  // namespace

void MultiDimensionalPool::Reflect(engine::StructBuilder<MultiDimensionalPool>& s) {
  s.field("template", &MultiDimensionalPool::templateObj);
  ZORN_FIELD(s, poolSize);
  ZORN_FIELD(s, ignorePlayerCollision);
}

void KivObjectPool::Reflect(engine::TypeBuilder<KivObjectPool>& t) {
  ZORN_FIELD(t, FPSWalkerCapsule);
  ZORN_FIELD(t, objRegistry);
}

KivObjectPool* KivObjectPool::instance() { return g_instance.get(); }

std::string KivObjectPool::CheckFields() const {
  // Build casts poolSize to size_t for its reserve, where -1 would turn into a huge count, so
  // negatives are reported here. Zero is accepted and leaves an entry that HasEntry rejects. The
  // first bad entry ends the check.
  for (size_t i = 0; i < objRegistry.size(); ++i)
    if (objRegistry[i].poolSize < 0 || objRegistry[i].poolSize > 4096)
      return "pool " + std::to_string(i) + ": poolSize must be 0 to 4096";
  return {};
}

void KivObjectPool::Awake() {
  g_instance = this;
  myTransform_ = &transform();
}

void KivObjectPool::Start() { Build(); }

engine::GameObject* KivObjectPool::MakeCopy(MultiDimensionalPool& entry) {
  engine::GameObject* original = entry.templateObj.get();
  if (!original) return nullptr;
  const engine::Vector3 pos = myTransform_->position();
  const engine::Quaternion rot = myTransform_->rotation();
  // Set up while switched off: nothing in the copy wakes before it is handed out.
  engine::GameObject* copy = engine::InstantiateInactive(*original, pos, rot);
  if (!copy) return nullptr;
  copy->transform().SetParent(myTransform_, true);
  if (entry.ignorePlayerCollision)
    if (engine::Collider* capsule = FPSWalkerCapsule.get()) IgnorePlayer(*copy, *capsule);
  return copy;
}

// Every copy of the level, made once.
void KivObjectPool::Build() {
  // A spawn before Start builds early, and this flag then makes Start's own call return. A second
  // pass would clear the lists and clone everything again.
  if (built_) return;
  built_ = true;
  if (!myTransform_) myTransform_ = &transform();
  // A capsule that is already set wins over the lookup. This has to come before the loop, because
  // MakeCopy reads it for each copy.
  if (!FPSWalkerCapsule) FPSWalkerCapsule = PlayerCapsule(world());
  for (MultiDimensionalPool& entry : objRegistry) {
    entry.nextActive = 0;
    entry.pooledObjs.clear();
    if (!entry.templateObj) continue;  // an entry without a template gets nothing
    entry.pooledObjs.reserve(static_cast<size_t>(entry.poolSize));
    // A failed clone adds no slot, so the rotation runs over the copies really made: 8 asked for
    // with 2 failures gives a ring of 6.
    for (int i = 0; i < entry.poolSize; ++i)
      if (engine::GameObject* copy = MakeCopy(entry)) entry.pooledObjs.emplace_back(copy);
  }
}

bool KivObjectPool::HasEntry(int objRegIndex) const {
  return objRegIndex >= 0 && objRegIndex < static_cast<int>(objRegistry.size()) &&
         !objRegistry[static_cast<size_t>(objRegIndex)].pooledObjs.empty();
}

engine::GameObject* KivObjectPool::SpawnPooledObj(int objRegIndex, const engine::Vector3& spawnPosition,
                                                  const engine::Quaternion& spawnRotation) {
  Build();
  if (!HasEntry(objRegIndex)) return nullptr;
  MultiDimensionalPool& entry = objRegistry[static_cast<size_t>(objRegIndex)];
  const int count = static_cast<int>(entry.pooledObjs.size());
  // With 3 copies the index runs 0, 1, 2, 0. A stored cursor outside the list, such as 5, restarts
  // at 0.
  const int index = entry.nextActive >= 0 && entry.nextActive < count ? entry.nextActive : 0;
  entry.nextActive = index + 1 < count ? index + 1 : 0;
  engine::Ref<engine::GameObject>& slot = entry.pooledObjs[static_cast<size_t>(index)];
  engine::GameObject* obj = slot.get();
  if (!obj) {
    // Destroyed along with something it was attached to: made again, so the
    // pool keeps its size.
    obj = MakeCopy(entry);
    if (!obj) return nullptr;
    slot = obj;
  }
  if (obj->activeSelf()) {
    // Still in use: the oldest is taken again, and starts over.
    engine::trace::Emit(kinds::PoolReuse, {{"pool", objRegIndex}, {"index", index}});
    // Switching it off first makes the activation below a real change of state.
    obj->SetActive(false);
  }
  obj->SetActive(true);
  obj->transform().SetPositionAndRotation(spawnPosition, spawnRotation);
  return obj;
}

engine::GameObject* KivObjectPool::RecyclePooledObj(int objRegIndex, engine::GameObject* obj) {
  if (!obj) return obj;
  (void)objRegIndex;  // every copy is a child of this pool, whichever entry it came from
  // A copy can be attached to another object while it is out; back under the pool, it no longer
  // shares that object's fate.
  if (obj->transform().parent() != myTransform_) obj->transform().SetParent(myTransform_, true);
  obj->SetActive(false);
  return obj;
}

}  // namespace game
