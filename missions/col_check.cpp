#include "missions/col_check.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "missions/cut_scene.h"

namespace game {

void ColCheck::Reflect(engine::TypeBuilder<ColCheck>& t) { ZORN_FIELD(t, CS); }

void ColCheck::OnCollisionEnter(const engine::Collision& collision) { Touched(collision.gameObject); }

// The goal is usually a trigger volume that the walking character enters.
void ColCheck::OnTriggerEnter(engine::Collider& other) { Touched(&other.gameObject()); }

void ColCheck::Touched(engine::GameObject* other) {
  if (!other || !other->CompareTag("Col")) return;
  if (CutScene* cs = CS.get()) cs->ColDetected = true;
  gameObject().SetActive(false);
}

}  // namespace game
