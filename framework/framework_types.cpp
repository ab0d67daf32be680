#include "engine/core/type_registry.h"
#include "framework/game_startup.h"
#include "framework/game_types.h"
#include "framework/target_dummy.h"
#include "framework/zorn_demo.h"
#include "framework/zorn_game_controller.h"

namespace game {
// Component types of framework/.
void RegisterFrameworkTypes() {
  engine::TypeOf<ZornDemo>();
  engine::TypeOf<Zorn_StartUp>();
  engine::TypeOf<Zorn_GameController>();
  engine::TypeOf<TargetDummy>();
}
}  // namespace game
