#include "engine/core/type_registry.h"
#include "framework/game_types.h"
#include "weapons/weapon_behavior.h"

namespace game {
// Component types of weapons/.
void RegisterWeaponsTypes() { engine::TypeOf<WeaponBehavior>(); }
}  // namespace game
