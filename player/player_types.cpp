#include "engine/core/type_registry.h"
#include "framework/game_types.h"
#include "player/fps_player.h"

namespace game {
// Component types of player/.
void RegisterPlayerTypes() { engine::TypeOf<FPSPlayer>(); }
}  // namespace game
