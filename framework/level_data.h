#pragma once
// The level definitions that a gameplay scene carries on its level
// controller, the scene identifiers and the reward kinds. Plain records set
// in the scene file; they have no behaviour and default to zero, false or
// absent. Levels count from 1: level n is entry n - 1 of the level list.
//
// In the scene file a widget field names the object that carries the widget
// (the first text label, image or canvas group on it), and an audio clip
// field the clip's asset path.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/services/resources.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

namespace engine {
template <class S>
class StructBuilder;
template <class E>
struct EnumNames;
}  // namespace engine

namespace game {

// A scene is loaded by the name of its value.
enum class Scenes : int32_t {
  SplashScreen = 0,
  MainMenu = 1,
  LevelSelection = 2,
  PlayerSelection = 3,
  CharacterSelection = 4,
  GamePlay = 5,
};
// The scene name of a value ("MainMenu"); empty for a value outside the list.
const char* SceneName(Scenes scene);

enum class RewardTypes : int32_t { Coins = 0, Other = 1 };
// "Coins" or "Other"; empty for a value outside the list.
const char* RewardTypeName(RewardTypes type);

struct PlayerSpawn {
  int32_t PlayerIndex = 0;  // 0-based index into the controller's player characters
  engine::Ref<engine::Transform> SpawnPoint;
  static void Reflect(engine::StructBuilder<PlayerSpawn>& s);
};

struct ItemSpawner {
  engine::Ref<engine::GameObject> Item;  // already in the scene
  engine::Ref<engine::Transform> SpawnPoint;
  static void Reflect(engine::StructBuilder<ItemSpawner>& s);
};

struct Objectives_Info {
  engine::Ref<engine::GameObject> FinishPoint;  // may be absent
  std::string Instruction;                      // must not be empty
  static void Reflect(engine::StructBuilder<Objectives_Info>& s);
};

struct Reward_Info {
  RewardTypes RewardType = RewardTypes::Coins;
  int32_t RewardAmount = 0;
  static void Reflect(engine::StructBuilder<Reward_Info>& s);
};

// Applies when the percentage of the time limit left at completion lies in
// [MinTime, MaxTime], both inclusive.
struct Reward_Data {
  int32_t MinTime = 0;
  int32_t MaxTime = 0;
  std::vector<Reward_Info> RewardInfo;
  static void Reflect(engine::StructBuilder<Reward_Data>& s);
};

struct Level_Data {
  engine::Ref<engine::GameObject> LevelObject;  // root of everything of this level
  PlayerSpawn PrimaryPlayer;
  bool EnableSecondarySpawns = false;
  std::vector<PlayerSpawn> SecondaryPlayers;  // positioned, not activated
  std::vector<ItemSpawner> Items;
  std::vector<Objectives_Info> Objectives;  // in the order they are to be done
  bool isTimeBased = false;
  int32_t Minutes = 0;  // the limit is Minutes x 60 + Seconds seconds
  int32_t Seconds = 0;
  bool GiveReward = false;
  std::vector<Reward_Data> RewardLevels;
  // The level's music loops (objects of the scene's music players): the calm
  // one plays from the start (the first music player when absent); the
  // battle one, when present, takes over while NPCs attack the player.
  engine::Ref<engine::GameObject> CalmMusic;
  engine::Ref<engine::GameObject> BattleMusic;
  static void Reflect(engine::StructBuilder<Level_Data>& s);
};

struct Player_Attributes {
  engine::Ref<engine::GameObject> PlayerObject;
  engine::Ref<engine::CanvasGroup> PlayerControls;
  static void Reflect(engine::StructBuilder<Player_Attributes>& s);
};

// The user-interface pieces of a gameplay scene.
struct Game_Dialogues {
  engine::Ref<engine::GameObject> LevelComplete;
  engine::Ref<engine::GameObject> FinalComplete;
  engine::Ref<engine::GameObject> LevelFailed;
  engine::Ref<engine::GameObject> ReasonObject;
  engine::Ref<engine::Image> GameOverLogo;
  engine::Ref<engine::Text> GameOverText;
  engine::Ref<engine::GameObject> GameExit;
  engine::Ref<engine::GameObject> PauseMenu;
  engine::Ref<engine::GameObject> HelpScreen;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::GameObject> Timer;
  engine::Ref<engine::Text> Timer_txt;
  engine::Ref<engine::Text> InstructionText;
  static void Reflect(engine::StructBuilder<Game_Dialogues>& s);
};

// The sounds of a gameplay scene.
struct SFX_Objects {
  std::vector<engine::Ref<engine::GameObject>> BGMusicLoops;
  std::shared_ptr<const engine::AudioClip> LevelCompleteSFX;
  std::shared_ptr<const engine::AudioClip> LevelFailedSFX;
  engine::Ref<engine::GameObject> CountDown;
  static void Reflect(engine::StructBuilder<SFX_Objects>& s);
};

// One loss reason; the reason index of a loss selects the entry.
struct GameOver {
  std::shared_ptr<const engine::Sprite> Icon;
  std::string Reason;
  static void Reflect(engine::StructBuilder<GameOver>& s);
};

}  // namespace game

// Scene files may name the values ("MainMenu", "Coins").
template <>
struct engine::EnumNames<game::Scenes> {
  static constexpr const char* names[] = {"SplashScreen",    "MainMenu",           "LevelSelection",
                                          "PlayerSelection", "CharacterSelection", "GamePlay"};
};
template <>
struct engine::EnumNames<game::RewardTypes> {
  static constexpr const char* names[] = {"Coins", "Other"};
};
