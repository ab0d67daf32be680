#include "framework/game_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/level_controller.h"

namespace game {

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

void GameManager::ResetForTests() { Instance() = GameManager(); }

LevelController* GameManager::FindLevelController(const char* event) {
  engine::World* world = engine::World::CurrentOrNull();
  engine::GameObject* holder = world ? world->FindWithTag("GameController") : nullptr;
  if (!holder) {
    engine::Log::Warning(std::string("GameManager.") + event +
                         ": no active object tagged \"GameController\" in this scene, no level controller to tell");
    return nullptr;
  }
  LevelController* controller = holder->GetComponent<LevelController>();
  if (!controller)
    engine::Log::Warning(std::string("GameManager.") + event + ": the object \"" + holder->Path() +
                         "\" tagged \"GameController\" has no level controller");
  return controller;
}

void GameManager::TaskComplete() {
  if (Objectives >= 1) --Objectives;
  // The check runs on every call, also when no objective was left.
  if (LevelController* c = FindLevelController("TaskComplete")) c->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
  if (GameStatus == kLoose) {
    engine::Log::Warning("Game loose being called multiple times !");
    return;
  }
  GameStatus = kLoose;
  if (LevelController* c = FindLevelController("GameLoose")) c->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer() {
  if (LevelController* c = FindLevelController("PauseTimer")) c->TimerPaused = true;
}

void GameManager::ResumeTimer() {
  if (LevelController* c = FindLevelController("ResumeTimer")) c->TimerPaused = false;
}

void GameManager::SwitchPlayer(int index, bool active) {
  if (LevelController* c = FindLevelController("SwitchPlayer")) c->SwitchPlayer(index, active);
}

}  // namespace game
