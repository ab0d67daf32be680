#pragma once
// The level's object pool. Sounds, bullet holes, arrows, grenades and shell
// casings are never made during play: every copy is made in the pool's
// first frame (or on its first use, if that comes sooner), lives as an
// inactive child of the pool while idle, and is handed out in turn. A pool
// never grows and never runs dry: when every copy is out, the oldest one is
// taken again wherever it is.
//
// Entries are addressed by their index in `objRegistry`; entry 0 holds the
// sound objects (`PlayClipAt`).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class Collider;
template <class S>
class StructBuilder;
}  // namespace engine

namespace game {

struct MultiDimensionalPool {
  engine::Ref<engine::GameObject> templateObj;  // scene field "template": the object copied
  int poolSize = 0;
  int nextActive = 0;                 // the copy handed out next
  bool ignorePlayerCollision = false;  // the copies never touch the player's capsule
  std::vector<engine::Ref<engine::GameObject>> pooledObjs;
  static void Reflect(engine::StructBuilder<MultiDimensionalPool>& s);
};

class KivObjectPool : public engine::Component {
 public:
  static constexpr const char* kTypeName = "KivObjectPool";
  static void Reflect(engine::TypeBuilder<KivObjectPool>& t);

  // The pool made most recently, if it still exists.
  static KivObjectPool* instance();

  engine::Ref<engine::Collider> FPSWalkerCapsule;
  std::vector<MultiDimensionalPool> objRegistry;

  // The next copy of entry `objRegIndex`, activated and then placed (its
  // own enable handling sees where it was). Null for an index without copies.
  engine::GameObject* SpawnPooledObj(int objRegIndex, const engine::Vector3& spawnPosition,
                                     const engine::Quaternion& spawnRotation);
  // Puts `obj` back under the pool, inactive. Returns it.
  engine::GameObject* RecyclePooledObj(int objRegIndex, engine::GameObject* obj);
  // The same for a copy whose entry the caller does not know.
  engine::GameObject* RecyclePooledObj(engine::GameObject* obj) { return RecyclePooledObj(-1, obj); }
  // Whether `objRegIndex` names an entry with copies.
  bool HasEntry(int objRegIndex) const;

  void Awake() override;
  void Start() override;
  std::string CheckFields() const override;

 private:
  void Build();
  engine::GameObject* MakeCopy(MultiDimensionalPool& entry);
  engine::Transform* myTransform_ = nullptr;
  bool built_ = false;
};

}  // namespace game
