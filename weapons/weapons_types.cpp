#include "weapons/weapons_types.h"

#include "engine/core/type_registry.h"
#include "weapons/gun_sway.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_pivot.h"

namespace game {
// Component types of weapons/.
void RegisterWeaponsTypes() {
  engine::TypeOf<WeaponBehavior>();
  engine::TypeOf<Ironsights>();
  engine::TypeOf<GunSway>();
  engine::TypeOf<WeaponPivot>();
}
}  // namespace game
