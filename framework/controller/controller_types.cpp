/*
 * Naming the controller's C++ type in the call is all registration takes.
 */
#include "framework/controller/controller_types.h"

#include "engine/core/type_registry.h"
#include "framework/controller/zorn_game_controller.h"

namespace game {
void RegisterControllerTypes() { engine::TypeOf<Zorn_GameController>(); }
}  // namespace game
