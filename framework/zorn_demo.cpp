/*
 * Registers five operations as named messages and passes each on to the single GameManager,
 * keeping no state of its own.
 */
#include "framework/zorn_demo.h"

#include "engine/core/reflect.h"
#include "framework/game_manager.h"

namespace game {

void ZornDemo::Reflect(engine::TypeBuilder<ZornDemo>& t) {
  t.message("TaskComplete", &ZornDemo::TaskComplete)
      .message("GameLoose", &ZornDemo::GameLoose)
      .message("PauseTimer", &ZornDemo::PauseTimer)
      .message("ResumeTimer", &ZornDemo::ResumeTimer)
      .message("SwitchPlayer", &ZornDemo::SwitchPlayer);
}

void ZornDemo::TaskComplete() { GameManager::Instance().TaskComplete(); }
void ZornDemo::GameLoose(int index) { GameManager::Instance().GameLoose(index); }
void ZornDemo::PauseTimer() { GameManager::Instance().PauseTimer(); }
void ZornDemo::ResumeTimer() { GameManager::Instance().ResumeTimer(); }
// The second argument is fixed here, so the sender of the message chooses only the index.
void ZornDemo::SwitchPlayer(int index) { GameManager::Instance().SwitchPlayer(index, true); }

}  // namespace game
