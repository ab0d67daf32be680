#include "framework/game_types.h"

namespace game {
// Component types of player/.
void RegisterPlayerTypes() {}
}  // namespace game
