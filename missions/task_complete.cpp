#include "missions/task_complete.h"

#include "engine/core/reflect.h"
#include "framework/game_manager.h"

namespace game {

void TaskComplete::Reflect(engine::TypeBuilder<TaskComplete>& t) {
  t.message("OnDie", &TaskComplete::OnDie).message("OnDieFellow", &TaskComplete::OnDieFellow);
}

void TaskComplete::OnDie() { GameManager::Instance().EnemyCount += 1; }

void TaskComplete::OnDieFellow() { GameManager::Instance().GameLoose(0, {&gameObject(), {}}); }

}  // namespace game
