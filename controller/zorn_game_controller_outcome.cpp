// The level controller's second half: the countdown, the level check, the
// end sequence with its summary and coins, and the buttons' operations.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/test_log_events.h"
#include "controller/zorn_game_controller.h"
#include "framework/trace_kinds.h"
#include "framework/zorn_save_load.h"
#include "frontend/zorn_ads_manager.h"
#include "player/fps_player.h"

namespace game {

using engine::Log;

namespace {
using engine::SetActive;
void SetFill(const engine::Ref<engine::Image>& image, float amount) {
  if (engine::Image* i = image.get()) i->SetFillAmount(amount);
}
bool Lost() { return GameManager::Instance().GameStatus == GameManager::kLoose; }
}  // namespace

void Zorn_GameController::GameTimer() {
  if (TimerPaused) return;
  GameManager& gm = GameManager::Instance();
  if (LevelTime >= 0 && !Lost() && gm.Objectives >= 1) LevelTime -= 1;
  const int t = static_cast<int>(LevelTime);  // toward zero
  minutes = t / 60;
  seconds = t % 60;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
  if (engine::Text* label = Game_Elements.Timer_txt.get()) label->text = text;
  engine::trace::Emit(kinds::Timer, {{"left", t}, {"text", text}});
  if (LevelTime > 0 && LevelTime <= 15) {
    if (engine::Text* label = Game_Elements.Timer_txt.get()) label->color = engine::Color::Red();
    SetActive(SFX_Elements.CountDown, true);
    if (gm.Objectives <= 0) SetActive(SFX_Elements.CountDown, false);
  } else if (LevelTime == 0 && !Lost() && gm.Objectives >= 1) {
    SetActive(SFX_Elements.CountDown, false);
    gm.GameLoose(0, {nullptr, "timer"});
  }
}

void Zorn_GameController::OnLevelCheck(int reasonIndex) {
  GameManager& gm = GameManager::Instance();
  const Level_Data& level = CurrentLevelData();
  const bool hasObjectives = !level.Objectives.empty();
  std::shared_ptr<const engine::AudioClip> clip;
  if (gm.Objectives >= 1 && !Lost()) {
    if (hasObjectives) ActivateFinishPoint();
    else Log::Warning("No Objectives have been defined in the inspector !");
    return;
  }
  if (gm.Objectives != 0) {
    lossReason_ = reasonIndex;
    DisableAudio();
    if (ReasonBased) SetGameOverReason(reasonIndex);
    clip = SFX_Elements.LevelFailedSFX;
  } else {
    if (hasObjectives) ActivateFinishPoint();
    else Log::Warning("No Objectives have been defined in the inspector !");
    if (level.GiveReward) GiveRewards();
    DisableAudio();
    clip = SFX_Elements.LevelCompleteSFX;
  }
  engine::GameObject* fx = FX_AudioSource.get();
  if (engine::AudioSource* source = fx ? fx->GetComponent<engine::AudioSource>() : nullptr)
    source->PlayOneShot(clip);
  StartRoutine("OnLevelStatus", OnLevelStatus());
}

void Zorn_GameController::SetGameOverReason(int reasonIndex) {
  if (!States.empty() && reasonIndex >= 0 && reasonIndex < static_cast<int>(States.size())) {
    const GameOver& reason = States[static_cast<size_t>(reasonIndex)];
    SetActive(Game_Elements.ReasonObject, true);
    if (engine::Image* logo = Game_Elements.GameOverLogo.get()) logo->sprite = reason.Icon;
    if (engine::Text* text = Game_Elements.GameOverText.get()) text->text = reason.Reason;
  } else {
    Log::Error("Game over reason for index " + std::to_string(reasonIndex) + " does not exist !");
  }
}

void Zorn_GameController::GiveRewards() {
  const Level_Data& level = CurrentLevelData();
  if (level.RewardLevels.empty()) {
    Log::Error("No rewards have been defined in the inspector !");
    return;
  }
  for (size_t i = 0; i < level.RewardLevels.size(); ++i) CalculateRewardAmount(static_cast<int>(i));
}

void Zorn_GameController::CalculateRewardAmount(int index) {
  const Level_Data& level = CurrentLevelData();
  if (index < 0 || index >= static_cast<int>(level.RewardLevels.size())) return;
  const Reward_Data& bracket = level.RewardLevels[static_cast<size_t>(index)];
  // A level without a time limit divides by zero: the percentage is then not
  // a number (or infinite) and no bracket matches.
  const float limit = static_cast<float>(level.Minutes * 60 + level.Seconds);
  TimePerct = LevelTime / limit * 100.0f;
  if (!std::isfinite(TimePerct) || std::fabs(TimePerct) > 1e9f) return;
  const int p = static_cast<int>(TimePerct);  // toward zero
  if (p < bracket.MinTime || p > bracket.MaxTime) return;
  for (size_t i = 0; i < bracket.RewardInfo.size(); ++i) {
    const Reward_Info& info = bracket.RewardInfo[i];
    reward = info.RewardAmount;
    if (info.RewardType == RewardTypes::Coins || info.RewardType == RewardTypes::Other)
      Log::Info("Reward # " + std::to_string(i) + "-> " + std::to_string(reward) + " " +
                RewardTypeName(info.RewardType));
  }
}

void Zorn_GameController::UpdateLevel() {
  if (SaveData::Instance && currentLevel == SaveData::Instance->Level && SaveData::Instance->Level < SaveData::kMaxLevel) {
    SaveData::Instance->Level += 1;
    Zorn_SaveLoad::SaveProgress();
  }
}

int Zorn_GameController::ShowSummaryAndPay() {
  const GameManager& gm = GameManager::Instance();
  SetFill(Kills, gm.EnemyCount != 0 ? 1.0f : 0.0f);
  SetFill(Headshots, gm.EnemyCount != 0 ? static_cast<float>(gm.HeadshotCount / gm.EnemyCount) : 0.0f);
  engine::GameObject* player = Player.get();
  if (FPSPlayer* vitals = player ? player->GetComponent<FPSPlayer>() : nullptr) SetFill(Health, vitals->hitPoints / 200);
  rand = engine::Random::Range(5, 9);
  SetFill(Accuracy, static_cast<float>(rand) / 10);
  // In 64 bits, then held to the int range: counts this large only come from a broken level.
  const int coins = static_cast<int>(std::min<long long>(
      static_cast<long long>(gm.HeadshotCount) * 80 + static_cast<long long>(gm.EnemyCount) * 50, INT_MAX));
  if (engine::Text* total = TotalReward.get()) total->text = std::to_string(coins);
  // A further completion event starts a further end sequence; the level's
  // coins are still paid only once.
  if (!SaveData::Instance || rewardsPaid_) return 0;
  rewardsPaid_ = true;
  SaveData::Instance->AddCoins(coins, "level_reward");
  Zorn_SaveLoad::SaveProgress();
  return coins;
}

void Zorn_GameController::TraceLevelEnd(bool won, int coinsPaid, const char* panel) const {
  if (!engine::trace::On()) return;
  const GameManager& gm = GameManager::Instance();
  const int reason = won ? -1 : lossReason_;
  engine::trace::Emit(kinds::LevelEnd, {{"level", currentLevel},
                                        {"outcome", won ? "won" : "lost"},
                                        {"reason", reason},
                                        {"reason_name", LossReasonName(reason)},
                                        {"kills", gm.EnemyCount},
                                        {"head_shots", gm.HeadshotCount},
                                        {"coins_paid", coinsPaid},
                                        {"panel", panel}});
}

engine::Routine Zorn_GameController::OnLevelStatus() {
  CancelInvoke();
  GameManager::Instance().PauseTimer({&gameObject(), {}});
  SetActive(SFX_Elements.CountDown, false);
  const std::string n = std::to_string(currentLevel);
  if (Lost()) {
    SetActive(UICanvas, false);
    co_await engine::Wait(GameLooseDelay);
    TestLogEvents::Instance().EventEnd("Level " + n + " failed");
    SetActive(Game_Elements.LevelFailed, true);
    TraceLevelEnd(false, 0, "LevelFailed");
    engine::AudioListener::SetPause(true);
    co_await engine::Wait(2);
  } else {
    UpdateLevel();
    co_await engine::Wait(GameWinDelay);
    SetActive(UICanvas, false);
    if (currentLevel != PlayableLevels) {
      const int paid = GameManager::Instance().CurrentLevel >= 2 ? ShowSummaryAndPay() : 0;
      TestLogEvents::Instance().EventEnd("Level " + n + " win");
      SetActive(Game_Elements.LevelComplete, true);
      TraceLevelEnd(true, paid, "LevelComplete");
    } else {
      TestLogEvents::Instance().EventEnd("Game " + n + " Complete");
      SetActive(Game_Elements.FinalComplete, true);
      TraceLevelEnd(true, 0, "FinalComplete");
    }
    co_await engine::Wait(2);
  }
  engine::Time::SetTimeScale(0);
  ShowAds(SequenceID);
}

void Zorn_GameController::ShowAds(int id) {
  Zorn_AdsManager::ShowAdvertisement(id, "Game Play - Level : " + std::to_string(currentLevel));
}

void Zorn_GameController::PauseGame() {
  if (engine::Canvas* c = heli.get()) c->sortingOrder = 1;
  ShowAds(SequenceID);
  engine::Time::SetTimeScale(0);
  engine::AudioListener::SetPause(true);
}

void Zorn_GameController::ResumeGame() {
  if (engine::Canvas* c = heli.get()) c->sortingOrder = 0;
  engine::Time::SetTimeScale(1);
  engine::AudioListener::SetPause(false);
}

void Zorn_GameController::RetryLevel() {
  SetActive(Game_Elements.LoadingScreen, true);
  engine::SceneManager& scenes = engine::SceneManager::Of(world());
  scenes.LoadScene(scenes.activeSceneBuildIndex());
}

void Zorn_GameController::NextLevel() {
  if (currentLevel == PlayableLevels) return;
  GameManager& gm = GameManager::Instance();
  if (gm.CurrentLevel >= 3) gm.Ammobox = true;
  gm.CurrentLevel += 1;
  SetActive(Game_Elements.LoadingScreen, true);
  engine::SceneManager::Of(world()).LoadScene(SceneName(NextScene));
}

void Zorn_GameController::MainMenu() {
  SetActive(Game_Elements.LoadingScreen, true);
  engine::SceneManager::Of(world()).LoadScene(SceneName(PreviousScene));
}

void Zorn_GameController::UnlockAllGuns() {
  if (!SaveData::Instance) return;
  SaveData::Instance->UnlockAllGuns = true;
  for (size_t i = 0; i < SaveData::Instance->Guns.size(); ++i) SaveData::Instance->Guns[i] = true;
  Zorn_SaveLoad::SaveProgress();
}

}  // namespace game
