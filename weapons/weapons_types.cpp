#include "weapons/weapons_types.h"

#include "engine/core/type_registry.h"
#include "weapons/weapon_behavior.h"

namespace game {
// Component types of weapons/.
void RegisterWeaponsTypes() { engine::TypeOf<WeaponBehavior>(); }
}  // namespace game
