#include "framework/game_types.h"

namespace game {
// Component types of framework/.
void RegisterFrameworkTypes() {}
}  // namespace game
