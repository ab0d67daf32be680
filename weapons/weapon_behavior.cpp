#include "weapons/weapon_behavior.h"

#include "engine/core/reflect.h"
#include "weapons/weapon_slot_fields.h"

namespace game {

void WeaponBehavior::Reflect(engine::TypeBuilder<WeaponBehavior>& t) {
  t.field("ammo", &WeaponBehavior::ammo);
  ZORN_FIELD(t, projectileCount);
  ZORN_FIELD(t, semiAuto);
  DeclareWeaponSlotFields(t);
}

}  // namespace game
