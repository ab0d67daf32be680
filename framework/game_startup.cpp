/*
 * Loads the save data behind a once-only check on Initialized; the instance must exist before
 * LoadProgress reads the file into it.
 */
#include "framework/game_startup.h"

#include <memory>

#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"

namespace game {

void InitializeGame() {
  SaveData::Instance = std::make_unique<SaveData>();
  Zorn_SaveLoad::LoadProgress();
  GameManager::Instance().Initialized = true;
}

void InitializeGameOnce() {
  if (!GameManager::Instance().Initialized) InitializeGame();
}

void Zorn_StartUp::Start() { InitializeGameOnce(); }

}  // namespace game
