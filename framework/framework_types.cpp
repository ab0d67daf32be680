#include "engine/core/type_registry.h"
#include "framework/game_startup.h"
#include "framework/game_types.h"
#include "framework/zorn_demo.h"

namespace game {
// Component types of framework/.
void RegisterFrameworkTypes() {
  engine::TypeOf<ZornDemo>();
  engine::TypeOf<Zorn_StartUp>();
}
}  // namespace game
