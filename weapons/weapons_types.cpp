#include "framework/game_types.h"

namespace game {
// Component types of weapons/.
void RegisterWeaponsTypes() {}
}  // namespace game
