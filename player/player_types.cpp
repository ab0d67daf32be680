#include "player/player_types.h"

#include "engine/core/type_registry.h"
#include "player/fps_player.h"
#include "player/input_control.h"

namespace game {
// Component types of player/.
void RegisterPlayerTypes() {
  engine::TypeOf<FPSPlayer>();
  engine::TypeOf<InputControl>();
}
}  // namespace game
