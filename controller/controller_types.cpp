#include "controller/controller_types.h"

#include "engine/core/type_registry.h"
#include "controller/zorn_game_controller.h"

namespace game {
void RegisterControllerTypes() { engine::TypeOf<Zorn_GameController>(); }
}  // namespace game
