#include "hud/hud_types.h"

namespace game {
// Component types of hud/.
void RegisterHudTypes() {}
}  // namespace game
