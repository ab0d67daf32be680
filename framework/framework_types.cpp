#include "framework/framework_types.h"

#include "engine/core/process_state.h"
#include "engine/core/type_registry.h"
#include "framework/game_manager.h"
#include "framework/game_startup.h"
#include "framework/level_music.h"
#include "framework/player_hold.h"
#include "framework/save_data.h"
#include "framework/zorn_demo.h"

namespace game {
void RegisterFrameworkTypes() {
  // The game state of the run and the save data are process-wide.
  engine::AddProcessReset(&GameManager::ResetForTests);
  engine::AddProcessReset(&SaveData::ResetForTests);
  engine::AddProcessReset(&ResetPlayerHolds);
  engine::TypeOf<LevelMusic>();
  engine::TypeOf<ZornDemo>();
  engine::TypeOf<Zorn_StartUp>();
}
}  // namespace game
