#include "framework/game_types.h"

namespace game {
// Component types of frontend/.
void RegisterFrontendTypes() {}
}  // namespace game
