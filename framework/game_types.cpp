/*
 * Calls each subsystem's registration function in turn, so one call covers them all.
 */
#include "framework/game_types.h"

namespace game {
void RegisterGameTypes() {
  RegisterFrameworkTypes();
  RegisterFrontendTypes();
  RegisterPlayerTypes();
  RegisterWeaponsTypes();
  RegisterAiTypes();
  RegisterMissionsTypes();
  RegisterWorldTypes();
  RegisterHudTypes();
}
}  // namespace game
