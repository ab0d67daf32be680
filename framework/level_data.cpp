#include "framework/level_data.h"

#include "engine/core/reflect.h"
#include "engine/services/sprite_asset.h"

namespace game {

namespace {
template <class E, size_t N>
const char* NameOf(E value, const char* const (&names)[N]) {
  // Accepts 0 to N - 1, where N is deduced from the table itself: with the six scene names, 5
  // gives "GamePlay", while 6 and -1 give "". The result points to static text, so a caller must
  // not free it.
  const auto i = static_cast<int32_t>(value);
  return i >= 0 && static_cast<size_t>(i) < N ? names[i] : "";
}
}  // namespace

const char* SceneName(Scenes scene) { return NameOf(scene, engine::EnumNames<Scenes>::names); }
const char* RewardTypeName(RewardTypes type) { return NameOf(type, engine::EnumNames<RewardTypes>::names); }

void PlayerSpawn::Reflect(engine::StructBuilder<PlayerSpawn>& s) {
  ZORN_FIELD(s, PlayerIndex);
  ZORN_FIELD(s, SpawnPoint);
}

void ItemSpawner::Reflect(engine::StructBuilder<ItemSpawner>& s) {
  ZORN_FIELD(s, Item);
  ZORN_FIELD(s, SpawnPoint);
}

void Objectives_Info::Reflect(engine::StructBuilder<Objectives_Info>& s) {
  ZORN_FIELD(s, FinishPoint);
  ZORN_FIELD(s, Instruction);
}

void Reward_Info::Reflect(engine::StructBuilder<Reward_Info>& s) {
  ZORN_FIELD(s, RewardType);
  ZORN_FIELD(s, RewardAmount);
}

void Reward_Data::Reflect(engine::StructBuilder<Reward_Data>& s) {
  ZORN_FIELD(s, MinTime);
  ZORN_FIELD(s, MaxTime);
  ZORN_FIELD(s, RewardInfo);
}

void Level_Data::Reflect(engine::StructBuilder<Level_Data>& s) {
  ZORN_FIELD(s, LevelObject);
  ZORN_FIELD(s, PrimaryPlayer);
  ZORN_FIELD(s, EnableSecondarySpawns);
  ZORN_FIELD(s, SecondaryPlayers);
  ZORN_FIELD(s, Items);
  ZORN_FIELD(s, Objectives);
  ZORN_FIELD(s, isTimeBased);
  ZORN_FIELD(s, Minutes);
  ZORN_FIELD(s, Seconds);
  ZORN_FIELD(s, GiveReward);
  ZORN_FIELD(s, RewardLevels);
  ZORN_FIELD(s, CalmMusic);
  ZORN_FIELD(s, BattleMusic);
}

void Player_Attributes::Reflect(engine::StructBuilder<Player_Attributes>& s) {
  ZORN_FIELD(s, PlayerObject);
  ZORN_FIELD(s, PlayerControls);
}

void Game_Dialogues::Reflect(engine::StructBuilder<Game_Dialogues>& s) {
  ZORN_FIELD(s, LevelComplete);
  ZORN_FIELD(s, FinalComplete);
  ZORN_FIELD(s, LevelFailed);
  ZORN_FIELD(s, ReasonObject);
  ZORN_FIELD(s, GameOverLogo);
  ZORN_FIELD(s, GameOverText);
  ZORN_FIELD(s, GameExit);
  ZORN_FIELD(s, PauseMenu);
  ZORN_FIELD(s, HelpScreen);
  ZORN_FIELD(s, LoadingScreen);
  ZORN_FIELD(s, Timer);
  ZORN_FIELD(s, Timer_txt);
  ZORN_FIELD(s, InstructionText);
}

void SFX_Objects::Reflect(engine::StructBuilder<SFX_Objects>& s) {
  ZORN_FIELD(s, BGMusicLoops);
  ZORN_FIELD(s, LevelCompleteSFX);
  ZORN_FIELD(s, LevelFailedSFX);
  ZORN_FIELD(s, CountDown);
}

void GameOver::Reflect(engine::StructBuilder<GameOver>& s) {
  ZORN_FIELD(s, Icon);
  ZORN_FIELD(s, Reason);
}

}  // namespace game
