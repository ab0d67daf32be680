#include "weapons/weapon_behavior.h"

#include "engine/core/reflect.h"

namespace game {

void WeaponBehavior::Reflect(engine::TypeBuilder<WeaponBehavior>& t) { t.field("ammo", &WeaponBehavior::ammo); }

}  // namespace game
