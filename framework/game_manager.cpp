#include "framework/game_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/level_controller.h"
#include "framework/trace_kinds.h"

namespace game {

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

// Assigns over the one instance, so references already taken to it stay valid.
void GameManager::ResetForTests() { Instance() = GameManager(); }

namespace {
using engine::trace::Emit;

LevelController* ControllerOf(engine::GameObject* holder) {
  return holder ? holder->GetComponent<LevelController>() : nullptr;
}
engine::GameObject* ControllerHolder() {
  engine::World* world = engine::World::CurrentOrNull();
  return world ? world->FindWithTag("GameController") : nullptr;
}
// The trace's text for who raised an event (only built while tracing).
std::string SourceText(const EventSource& source) {
  if (source.object) return source.object->Path();
  return source.name.empty() ? std::string("none") : std::string(source.name);
}
}  // namespace

LevelController* GameManager::LevelControllerOrNull() { return ControllerOf(ControllerHolder()); }

LevelController* GameManager::FindLevelController(const char* event) {
  engine::GameObject* holder = ControllerHolder();
  if (!holder) {
    engine::Log::Warning(std::string("GameManager.") + event +
                         ": no active object tagged \"GameController\" in this scene, no level controller to tell");
    return nullptr;
  }
  LevelController* controller = ControllerOf(holder);
  if (!controller)
    engine::Log::Warning(std::string("GameManager.") + event + ": the object \"" + holder->Path() +
                         "\" tagged \"GameController\" has no level controller");
  return controller;
}

void GameManager::TaskComplete(EventSource source) {
  if (engine::trace::On()) Emit(kinds::GameEvent, {{"event", "TaskComplete"}, {"source", SourceText(source)}});
  if (Objectives >= 1) --Objectives;
  // The check runs on every call, also when no objective was left.
  if (LevelController* c = FindLevelController("TaskComplete")) c->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex, EventSource source) {
  if (engine::trace::On()) {
    const LevelController* c = LevelControllerOrNull();
    Emit(kinds::GameEvent, {{"event", "GameLoose"},
                            {"reason", reasonIndex},
                            {"reason_name", c ? c->LossReasonName(reasonIndex) : std::string_view()},
                            {"refused", GameStatus == kLoose},
                            {"source", SourceText(source)}});
  }
  if (GameStatus == kLoose) {
    engine::Log::Warning("Game loose being called multiple times !");
    return;
  }
  GameStatus = kLoose;
  if (LevelController* c = FindLevelController("GameLoose")) c->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer(EventSource source) {
  if (engine::trace::On()) Emit(kinds::GameEvent, {{"event", "PauseTimer"}, {"source", SourceText(source)}});
  if (LevelController* c = FindLevelController("PauseTimer")) c->TimerPaused = true;
}

void GameManager::ResumeTimer(EventSource source) {
  if (engine::trace::On()) Emit(kinds::GameEvent, {{"event", "ResumeTimer"}, {"source", SourceText(source)}});
  if (LevelController* c = FindLevelController("ResumeTimer")) c->TimerPaused = false;
}

void GameManager::SwitchPlayer(int index, bool active, EventSource source) {
  if (engine::trace::On())
    Emit(kinds::GameEvent,
         {{"event", "SwitchPlayer"}, {"index", index}, {"active", active}, {"source", SourceText(source)}});
  if (LevelController* c = FindLevelController("SwitchPlayer")) c->SwitchPlayer(index, active);
}

}  // namespace game
