#include "app/registration.h"

#include "ai/ai_types.h"
#include "engine/engine_types.h"
#include "controller/controller_types.h"
#include "framework/framework_types.h"
#include "frontend/frontend_types.h"
#include "hud/hud_types.h"
#include "missions/missions_types.h"
#include "player/player_types.h"
#include "weapons/weapons_types.h"
#include "world/world_types.h"

namespace app {
// One line per folder, in layer order; a new folder adds its line here.
void RegisterTypes() {
  engine::RegisterEngineTypes();
  game::RegisterFrameworkTypes();
  game::RegisterPlayerTypes();
  game::RegisterWeaponsTypes();
  game::RegisterAiTypes();
  game::RegisterWorldTypes();
  game::RegisterMissionsTypes();
  game::RegisterHudTypes();
  game::RegisterFrontendTypes();
  game::RegisterControllerTypes();
}
}  // namespace app
