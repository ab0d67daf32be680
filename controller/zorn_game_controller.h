#pragma once
// The level controller of a gameplay scene, on the object tagged
// "GameController". The scene holds every level; the controller plays the
// one GameManager.CurrentLevel names.
//
// Start-up (first frame): resets the per-level state, loads the save data if
// no scene has yet, hides the end screens, keeps only the current level's
// objects, places the player characters and gives one of them control,
// shows the first objective, starts the countdown of a timed level and
// hands over the grenades (zorn_game_controller.cpp).
// Play and outcome: the once-a-second countdown, the level check that every
// game event reaches, the timed end sequence with its summary and coins, and
// the buttons' operations (zorn_game_controller_outcome.cpp).
//
// Configuration faults are logged with fixed texts and play goes on. A level
// number beyond the scene's level list is one too: it is logged and the
// level is treated as one with nothing in it.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/level_controller.h"
#include "framework/level_data.h"

namespace game {

class LevelMusic;

class Zorn_GameController : public engine::Component, public LevelController {
 public:
  static constexpr const char* kTypeName = "Zorn_GameController";
  static void Reflect(engine::TypeBuilder<Zorn_GameController>& t);

  // ---- set in the scene ----
  engine::Ref<engine::Text> TotalReward;
  engine::Ref<engine::Canvas> heli;
  engine::Ref<engine::Image> Health;
  engine::Ref<engine::Image> Kills;
  engine::Ref<engine::Image> Headshots;
  engine::Ref<engine::Image> Accuracy;
  engine::Ref<engine::GameObject> Player;
  int rand = 0;
  engine::Ref<engine::GameObject> UICanvas;
  engine::Ref<engine::GameObject> Gernade;
  engine::Ref<engine::GameObject> GernadeBtn;
  engine::Ref<engine::GameObject> UnlockAllBtn;
  Scenes PreviousScene = Scenes::SplashScreen;
  Scenes NextScene = Scenes::SplashScreen;
  std::vector<Player_Attributes> Players;
  Game_Dialogues Game_Elements;
  SFX_Objects SFX_Elements;
  int PlayableLevels = 6;
  std::vector<Level_Data> Levels;
  bool ReasonBased = false;
  std::vector<GameOver> States;
  float GameWinDelay = 0;
  float GameLooseDelay = 0;
  int SequenceID = 0;

  // ---- run time ----
  engine::Ref<engine::GameObject> PlayerMain;
  engine::Ref<engine::GameObject> AudioSource_Parent;
  engine::Ref<engine::GameObject> FX_AudioSource;
  engine::Ref<LevelMusic> Music;
  int minutes = 0;
  int seconds = 0;
  int currentLevel = 0;
  int currentPlayer = 0;
  int FinishCount = 0;
  bool isTimerEnabled = false;
  // TimerPaused comes from LevelController.
  float LevelTime = 0;
  int reward = 0;
  float TimePerct = 0;

  // ---- engine-driven ----
  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- start-up and control (zorn_game_controller.cpp) ----
  void SwitchPlayer(int PlayerIndex, bool isActive) override;
  void PlayerHoldChanged() override;
  std::string_view LossReasonName(int reasonIndex) const override;
  const engine::GameObject* CurrentFinishPoint() const override;
  bool IsFinishPoint(const engine::GameObject& object) const override;
  void SetPlayerPosition(engine::GameObject* PlayerObj, engine::Transform* Position);
  void DisableAudio();
  // Every music player off, then the level's own loops handed to the music.
  void StartMusic();
  void ActivateFinishPoint();
  void ShowInstruction();
  void InitializeGame();
  void InitializeLevel();
  void InitializeAudio(const std::string& name);
  void SpawnPlayers();
  void ActivateLevel();
  void DeactivatePlayer(bool isActive);
  void SwitchControls();
  void ActivatePlayer();

  // ---- play and outcome (zorn_game_controller_outcome.cpp) ----
  void GameTimer();
  void OnLevelCheck(int reasonIndex) override;
  void GiveRewards();
  void CalculateRewardAmount(int index);
  void SetGameOverReason(int reasonIndex);
  engine::Routine OnLevelStatus();
  void UpdateLevel();
  void ShowAds(int id);
  void PauseGame();
  void ResumeGame();
  void RetryLevel();
  void NextLevel();
  void MainMenu();
  void UnlockAllGuns();

  // The current level's definition (an empty one when the number is beyond
  // the list).
  const Level_Data& CurrentLevelData() const;
  // Whether the grenade button is live.
  bool grenadeLive() const { return grenade; }

 private:
  // Returns the coins paid now (0 once the level's coins were paid).
  int ShowSummaryAndPay();
  bool rewardsPaid_ = false;  // coins of this level paid
  int lossReason_ = -1;       // reason index of the loss, for the trace
  void TraceLevelEnd(bool won, int coinsPaid, const char* panel) const;
  engine::Text* GrenadeLabel() const;
  // Takes the grenades bought in the coin store out of the save, for this
  // level; returns how many.
  int TakeStockIntoLevel();
  int GrenadeAmmo() const;
  // The grenade weapon of the character in control: `Gernade` names one
  // character's; when another takes control at the start, its own weapon at
  // the same place under it.
  engine::GameObject* ControlledGrenade() const;

  bool grenade = false;
  engine::Ref<engine::GameObject> grenadeWeapon_;  // where this level's grenades went
};

}  // namespace game
