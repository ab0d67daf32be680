/*
 * Enables the referenced box on entry, undoing the switch-off that EdgeClimbTrigger does on exit.
 */
#include "world/edge_climb_trigger_activate.h"

#include "engine/core/reflect.h"
#include "engine/physics/box_collider.h"

namespace game {

void EdgeClimbTriggerActivate::Reflect(engine::TypeBuilder<EdgeClimbTriggerActivate>& t) {
  ZORN_FIELD(t, triggerToActivate);
}

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Collider&) {
  // An unset reference makes the entry do nothing.
  if (engine::BoxCollider* box = triggerToActivate.get()) box->SetEnabled(true);
}

}  // namespace game
