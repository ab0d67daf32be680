#include "framework/level_data.h"

#include "engine/core/reflect.h"
#include "engine/services/sprite_asset.h"

namespace game {

namespace {
template <class E, size_t N>
const char* NameOf(E value, const char* const (&names)[N]) {
  const auto i = static_cast<int32_t>(value);
  return i >= 0 && static_cast<size_t>(i) < N ? names[i] : "";
}
}  // namespace

const char* SceneName(Scenes scene) { return NameOf(scene, engine::EnumNames<Scenes>::names); }
const char* RewardTypeName(RewardTypes type) { return NameOf(type, engine::EnumNames<RewardTypes>::names); }

void PlayerSpawn::Reflect(engine::StructBuilder<PlayerSpawn>& s) {
  s.field("PlayerIndex", &PlayerSpawn::PlayerIndex).field("SpawnPoint", &PlayerSpawn::SpawnPoint);
}

void ItemSpawner::Reflect(engine::StructBuilder<ItemSpawner>& s) {
  s.field("Item", &ItemSpawner::Item).field("SpawnPoint", &ItemSpawner::SpawnPoint);
}

void Objectives_Info::Reflect(engine::StructBuilder<Objectives_Info>& s) {
  s.field("FinishPoint", &Objectives_Info::FinishPoint).field("Instruction", &Objectives_Info::Instruction);
}

void Reward_Info::Reflect(engine::StructBuilder<Reward_Info>& s) {
  s.field("RewardType", &Reward_Info::RewardType).field("RewardAmount", &Reward_Info::RewardAmount);
}

void Reward_Data::Reflect(engine::StructBuilder<Reward_Data>& s) {
  s.field("MinTime", &Reward_Data::MinTime)
      .field("MaxTime", &Reward_Data::MaxTime)
      .field("RewardInfo", &Reward_Data::RewardInfo);
}

void Level_Data::Reflect(engine::StructBuilder<Level_Data>& s) {
  s.field("LevelObject", &Level_Data::LevelObject)
      .field("PrimaryPlayer", &Level_Data::PrimaryPlayer)
      .field("EnableSecondarySpawns", &Level_Data::EnableSecondarySpawns)
      .field("SecondaryPlayers", &Level_Data::SecondaryPlayers)
      .field("Items", &Level_Data::Items)
      .field("Objectives", &Level_Data::Objectives)
      .field("isTimeBased", &Level_Data::isTimeBased)
      .field("Minutes", &Level_Data::Minutes)
      .field("Seconds", &Level_Data::Seconds)
      .field("GiveReward", &Level_Data::GiveReward)
      .field("RewardLevels", &Level_Data::RewardLevels);
}

void Player_Attributes::Reflect(engine::StructBuilder<Player_Attributes>& s) {
  s.field("PlayerObject", &Player_Attributes::PlayerObject).field("PlayerControls", &Player_Attributes::PlayerControls);
}

void Game_Dialogues::Reflect(engine::StructBuilder<Game_Dialogues>& s) {
  s.field("LevelComplete", &Game_Dialogues::LevelComplete)
      .field("FinalComplete", &Game_Dialogues::FinalComplete)
      .field("LevelFailed", &Game_Dialogues::LevelFailed)
      .field("ReasonObject", &Game_Dialogues::ReasonObject)
      .field("GameOverLogo", &Game_Dialogues::GameOverLogo)
      .field("GameOverText", &Game_Dialogues::GameOverText)
      .field("GameExit", &Game_Dialogues::GameExit)
      .field("PauseMenu", &Game_Dialogues::PauseMenu)
      .field("HelpScreen", &Game_Dialogues::HelpScreen)
      .field("LoadingScreen", &Game_Dialogues::LoadingScreen)
      .field("Timer", &Game_Dialogues::Timer)
      .field("Timer_txt", &Game_Dialogues::Timer_txt)
      .field("InstructionText", &Game_Dialogues::InstructionText);
}

void SFX_Objects::Reflect(engine::StructBuilder<SFX_Objects>& s) {
  s.field("BGMusicLoops", &SFX_Objects::BGMusicLoops)
      .field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
      .field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
      .field("CountDown", &SFX_Objects::CountDown);
}

void GameOver::Reflect(engine::StructBuilder<GameOver>& s) {
  s.field("Icon", &GameOver::Icon).field("Reason", &GameOver::Reason);
}

}  // namespace game
