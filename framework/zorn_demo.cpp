#include "framework/zorn_demo.h"

#include "engine/core/reflect.h"
#include "framework/game_manager.h"

namespace game {

namespace {
constexpr EventSource kDemo{nullptr, "demo"};
}

void ZornDemo::Reflect(engine::TypeBuilder<ZornDemo>& t) {
  t.message("TaskComplete", &ZornDemo::TaskComplete)
      .message("GameLoose", &ZornDemo::GameLoose)
      .message("PauseTimer", &ZornDemo::PauseTimer)
      .message("ResumeTimer", &ZornDemo::ResumeTimer)
      .message("SwitchPlayer", &ZornDemo::SwitchPlayer);
}

void ZornDemo::TaskComplete() { GameManager::Instance().TaskComplete(kDemo); }
void ZornDemo::GameLoose(int index) { GameManager::Instance().GameLoose(index, kDemo); }
void ZornDemo::PauseTimer() { GameManager::Instance().PauseTimer(kDemo); }
void ZornDemo::ResumeTimer() { GameManager::Instance().ResumeTimer(kDemo); }
void ZornDemo::SwitchPlayer(int index) { GameManager::Instance().SwitchPlayer(index, true, kDemo); }

}  // namespace game
