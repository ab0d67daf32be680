#include "controller/zorn_game_controller.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/widgets/canvas_group.h"
#include "framework/game_manager.h"
#include "framework/player_hold.h"
#include "framework/game_startup.h"
#include "framework/level_music.h"
#include "framework/save_data.h"
#include "framework/test_log_events.h"
#include "framework/trace_kinds.h"
#include "framework/zorn_save_load.h"
#include "weapons/trace_kinds.h"
#include "weapons/weapon_behavior.h"

namespace game {

using engine::Log;

void Zorn_GameController::Reflect(engine::TypeBuilder<Zorn_GameController>& t) {
  using C = Zorn_GameController;
  t.field("TotalReward", &C::TotalReward)
      .field("heli", &C::heli)
      .field("Health", &C::Health)
      .field("Kills", &C::Kills)
      .field("Headshots", &C::Headshots)
      .field("Accuracy", &C::Accuracy)
      .field("Player", &C::Player)
      .field("rand", &C::rand)
      .field("UICanvas", &C::UICanvas)
      .field("Gernade", &C::Gernade)
      .field("GernadeBtn", &C::GernadeBtn)
      .field("UnlockAllBtn", &C::UnlockAllBtn)
      .field("PreviousScene", &C::PreviousScene)
      .field("NextScene", &C::NextScene)
      .field("Players", &C::Players)
      .field("Game_Elements", &C::Game_Elements)
      .field("SFX_Elements", &C::SFX_Elements)
      .field("PlayableLevels", &C::PlayableLevels)
      .field("Levels", &C::Levels)
      .field("ReasonBased", &C::ReasonBased)
      .field("States", &C::States)
      .field("GameWinDelay", &C::GameWinDelay)
      .field("GameLooseDelay", &C::GameLooseDelay)
      .field("SequenceID", &C::SequenceID)
      .message("PauseGame", &C::PauseGame)
      .message("ResumeGame", &C::ResumeGame)
      .message("RetryLevel", &C::RetryLevel)
      .message("NextLevel", &C::NextLevel)
      .message("MainMenu", &C::MainMenu)
      .message("UnlockAllGuns", &C::UnlockAllGuns);
}

namespace {
using engine::SetActive;

void SetControls(const Player_Attributes& p, bool on) {
  if (engine::CanvasGroup* g = p.PlayerControls.get()) {
    g->alpha = on ? 1.0f : 0.0f;
    g->interactable = on;
    g->blocksTouches = on;
  }
}
}  // namespace

const Level_Data& Zorn_GameController::CurrentLevelData() const {
  static const Level_Data kNoLevel;
  if (currentLevel < 1 || currentLevel > static_cast<int>(Levels.size())) return kNoLevel;
  return Levels[static_cast<size_t>(currentLevel - 1)];
}

void Zorn_GameController::Awake() {
  engine::Time::SetTargetFrameRate(300);
  engine::Time::SetVSyncCount(0);
}

void Zorn_GameController::Start() {
  GameManager& gm = GameManager::Instance();
  gm.EnemyCount = 0;
  gm.HeadshotCount = 0;
  gm.Ammobox = false;
  gm.selection = false;
  gm.GameStatus.reset();
  engine::Time::SetTimeScale(1);
  engine::AudioListener::SetPause(false);
  currentLevel = gm.CurrentLevel;
  currentPlayer = gm.CurrentPlayer;
  if (currentLevel < 1 || currentLevel > static_cast<int>(Levels.size()))
    Log::Error("Level " + std::to_string(currentLevel) + " is not defined: the scene holds " +
               std::to_string(Levels.size()) + " levels");
  const Level_Data& level = CurrentLevelData();
  isTimerEnabled = level.isTimeBased;
  SetActive(Game_Elements.Timer, isTimerEnabled);
  if (!gm.Initialized) InitializeGame();
  InitializeLevel();
  InitializeAudio("FX_AudioSource");
  FX_AudioSource = world().Find("FX_AudioSource");
  SpawnPlayers();
  ActivateLevel();
  StartMusic();
  engine::trace::Emit(kinds::LevelStart, {{"level", currentLevel},
                                          {"character", PlayerMain ? currentPlayer + 1 : 0},
                                          {"objectives", gm.Objectives},
                                          {"time_limit", isTimerEnabled ? static_cast<int>(LevelTime) : 0}});
  if (!level.Objectives.empty()) ActivateFinishPoint();
  if (isTimerEnabled) InvokeRepeating("GameTimer", &Zorn_GameController::GameTimer, 0, 1);
  // The run's grenades, and for this level the ones bought in the store.
  const int grenades = static_cast<int>(std::min<long long>(static_cast<long long>(gm.Gernade) + TakeStockIntoLevel(), INT_MAX));
  if (grenades > 0) {
    engine::GameObject* weapon = ControlledGrenade();
    grenadeWeapon_ = weapon;
    WeaponBehavior* wb = weapon ? weapon->GetComponent<WeaponBehavior>() : nullptr;
    engine::Text* label = GrenadeLabel();
    if (!wb || !label) {
      Log::Warning("The grenade weapon or the count label of the grenade button is missing: " +
                   std::to_string(grenades) + " grenades not handed over");
    } else {
      wb->ammo = grenades;
      SetActive(GernadeBtn, true);
      label->text = std::to_string(grenades);
      grenade = true;
    }
  }
  if (SaveData::Instance && SaveData::Instance->UnlockAllGuns) SetActive(UnlockAllBtn, false);
  TestLogEvents::Instance().EventStart("Level " + std::to_string(currentLevel) + " Start");
}

int Zorn_GameController::TakeStockIntoLevel() {
  SaveData* save = SaveData::Instance.get();
  if (!save || save->Grenades <= 0) return 0;
  const int taken = save->Grenades;
  save->Grenades = 0;
  Zorn_SaveLoad::SaveProgress();
  engine::trace::Emit(kinds::Stock, {{"item", "Grenades"}, {"op", "taken"}, {"amount", taken}, {"held", 0}});
  return taken;
}

engine::Text* Zorn_GameController::GrenadeLabel() const {
  engine::GameObject* btn = GernadeBtn.get();
  engine::Transform* child = btn ? btn->transform().GetChild(1) : nullptr;
  return child ? child->gameObject().GetComponent<engine::Text>() : nullptr;
}

engine::GameObject* Zorn_GameController::ControlledGrenade() const {
  engine::GameObject* named = Gernade.get();
  engine::GameObject* main = PlayerMain.get();
  if (!named || !main || named->transform().IsChildOf(main->transform())) return named;
  for (const Player_Attributes& p : Players) {
    engine::GameObject* owner = p.PlayerObject.get();
    if (!owner || owner == main || !named->transform().IsChildOf(owner->transform())) continue;
    // The weapon's path below its character, looked up below the one in control.
    std::string below;
    for (const engine::Transform* t = &named->transform(); t != &owner->transform(); t = t->parent())
      below = below.empty() ? t->gameObject().name : t->gameObject().name + "/" + below;
    engine::Transform* own = main->transform().Find(below);
    if (own && own->gameObject().GetComponent<WeaponBehavior>()) return &own->gameObject();
    break;
  }
  return named;
}

int Zorn_GameController::GrenadeAmmo() const {
  engine::GameObject* weapon = grenadeWeapon_.get();
  WeaponBehavior* wb = weapon ? weapon->GetComponent<WeaponBehavior>() : nullptr;
  return wb ? wb->ammo : 0;
}

void Zorn_GameController::Update() {
  if (!grenade) return;
  const int count = GrenadeAmmo();
  // A short number fits the string's own buffer: no allocation per frame.
  if (engine::Text* label = GrenadeLabel()) label->text = std::to_string(count);
  if (count == 0) {
    SetActive(GernadeBtn, false);
    grenade = false;
  }
}

void Zorn_GameController::InitializeGame() { game::InitializeGame(); }

void Zorn_GameController::InitializeLevel() {
  engine::Time::SetTimeScale(1);
  for (const auto* screen : {&Game_Elements.LevelComplete, &Game_Elements.FinalComplete, &Game_Elements.LevelFailed,
                             &Game_Elements.GameExit, &Game_Elements.LoadingScreen, &Game_Elements.PauseMenu,
                             &Game_Elements.HelpScreen})
    SetActive(*screen, false);
  if (Players.empty()) {
    Log::Error("No Players have been assigned in the inspector !");
  } else {
    for (const Player_Attributes& p : Players) {
      SetActive(p.PlayerObject, false);
      SetControls(p, false);
    }
  }
  const Level_Data& level = CurrentLevelData();
  if (level.Objectives.empty()) {
    Log::Error("No Objectives have been defined in the inspector !");
  } else {
    for (size_t i = 0; i < level.Objectives.size(); ++i) {
      SetActive(level.Objectives[i].FinishPoint, false);
      if (level.Objectives[i].Instruction.empty())
        Log::Warning("Please write insctruction for Level->" + std::to_string(GameManager::Instance().CurrentLevel) +
                     " Objective->" + std::to_string(i + 1) + " in the inspector !");
    }
  }
  for (const ItemSpawner& item : level.Items) SetPlayerPosition(item.Item.get(), item.SpawnPoint.get());
  if (level.GiveReward && level.RewardLevels.empty()) Log::Error("No Rewards have been defined in the inspector !");
}

void Zorn_GameController::InitializeAudio(const std::string& name) {
  AudioSource_Parent = world().Find("SFXController");
  engine::GameObject* parent = AudioSource_Parent.get();
  if (!parent) Log::Warning("No active object named \"SFXController\": the level sounds play from the scene root");
  engine::GameObject* fx = world().CreateObject(name);
  if (parent) {
    fx->transform().SetPositionAndRotation(parent->transform().position(), parent->transform().rotation());
    fx->transform().SetParent(&parent->transform(), true);
  }
  engine::AudioSource* source = fx->AddComponent<engine::AudioSource>();
  source->priority = 128;
}

void Zorn_GameController::SetPlayerPosition(engine::GameObject* PlayerObj, engine::Transform* Position) {
  if (!PlayerObj || !Position) return;
  PlayerObj->transform().SetPositionAndRotation(Position->position(), Position->rotation());
}

void Zorn_GameController::SpawnPlayers() {
  const int P = static_cast<int>(Players.size());
  if (P == 0) return;
  const Level_Data& level = CurrentLevelData();
  // Below 1 only matters when the chosen character is the one placed.
  if (currentPlayer - 1 >= P || (currentPlayer < 1 && GameManager::Instance().SessionStatus == 1)) {
    Log::Error("Player->" + std::to_string(currentPlayer) + " has not been assigned in the inspector !");
    return;
  }
  const int k = level.PrimaryPlayer.PlayerIndex;
  if (k < 0 || k >= P) {
    Log::Error("Player at Index->" + std::to_string(k) + " has not been assigned in the inspector !");
  } else {
    const int chosen = GameManager::Instance().SessionStatus == 1 ? currentPlayer - 1 : k;
    SetPlayerPosition(Players[static_cast<size_t>(chosen)].PlayerObject.get(), level.PrimaryPlayer.SpawnPoint.get());
    SwitchPlayer(chosen, true);
  }
  if (!level.EnableSecondarySpawns) return;
  if (level.SecondaryPlayers.empty()) {
    Log::Warning("You have not specified any secondary players for Level->" + std::to_string(currentLevel));
    return;
  }
  for (const PlayerSpawn& spawn : level.SecondaryPlayers) {
    const int s = spawn.PlayerIndex;
    if (s == k)
      Log::Error("Secondary player at Index->" + std::to_string(s) + " already specified as primary !");
    else if (s >= 0 && s < P)
      SetPlayerPosition(Players[static_cast<size_t>(s)].PlayerObject.get(), spawn.SpawnPoint.get());
    else
      Log::Error("Player at Index->" + std::to_string(s) + " has not been assigned in the inspector !");
  }
}

void Zorn_GameController::ActivateLevel() {
  for (size_t i = 0; i < Levels.size(); ++i) {
    Level_Data& level = Levels[i];
    if (static_cast<int>(i) + 1 == currentLevel) {
      SetActive(level.LevelObject, true);
    } else {
      if (engine::Transform* spawn = level.PrimaryPlayer.SpawnPoint.get()) world().Destroy(&spawn->gameObject());
      world().Destroy(level.LevelObject.get());
    }
  }
  const Level_Data& level = CurrentLevelData();
  GameManager::Instance().Objectives = static_cast<int>(level.Objectives.size());
  LevelTime = static_cast<float>(level.Minutes * 60 + level.Seconds);
}

void Zorn_GameController::ActivateFinishPoint() {
  const auto& objectives = CurrentLevelData().Objectives;
  const int n = static_cast<int>(objectives.size());
  const int F = FinishCount;
  if (F > 0 && F - 1 < n) SetActive(objectives[static_cast<size_t>(F - 1)].FinishPoint, false);
  if (F < n) {  // else all objectives are done
    SetActive(objectives[static_cast<size_t>(F)].FinishPoint, true);
    ShowInstruction();
  }
  if (!engine::trace::On()) return;
  const int left = GameManager::Instance().Objectives;
  const Objectives_Info* now = F < n ? &objectives[static_cast<size_t>(F)] : nullptr;
  const engine::GameObject* target = now ? now->FinishPoint.get() : nullptr;
  const kinds::TracePosition at(target ? target->transform().position() : engine::Vector3{});
  engine::trace::Emit(kinds::Objective, {{"done", n - left},
                                         {"left", left},
                                         {"instruction", now ? std::string_view(now->Instruction) : ""},
                                         {"target", target ? target->Path() : std::string()},
                                         {"position", target ? at.view() : std::string_view()}});
}

const engine::GameObject* Zorn_GameController::CurrentFinishPoint() const {
  const auto& objectives = CurrentLevelData().Objectives;
  // FinishCount has already moved past the objective now shown.
  const int shown = FinishCount - 1;
  if (shown < 0 || shown >= static_cast<int>(objectives.size()) || GameManager::Instance().Objectives <= 0) return nullptr;
  return objectives[static_cast<size_t>(shown)].FinishPoint.get();
}

bool Zorn_GameController::IsFinishPoint(const engine::GameObject& object) const {
  for (const Objectives_Info& o : CurrentLevelData().Objectives)
    if (o.FinishPoint.get() == &object) return true;
  return false;
}

void Zorn_GameController::ShowInstruction() {
  const auto& objectives = CurrentLevelData().Objectives;
  if (FinishCount < 0 || FinishCount >= static_cast<int>(objectives.size())) return;
  if (engine::Text* label = Game_Elements.InstructionText.get())
    label->text = objectives[static_cast<size_t>(FinishCount)].Instruction;
  ++FinishCount;
}

std::string_view Zorn_GameController::LossReasonName(int reasonIndex) const {
  if (reasonIndex < 0 || reasonIndex >= static_cast<int>(States.size())) return {};
  return States[static_cast<size_t>(reasonIndex)].Reason;
}

void Zorn_GameController::SwitchPlayer(int PlayerIndex, bool isActive) {
  const int P = static_cast<int>(Players.size());
  if (PlayerIndex > P - 1 || PlayerIndex < 0) {
    Log::Error("Player at index-> " + std::to_string(PlayerIndex) + " does not exist !");
    return;
  }
  if (PlayerMain) DeactivatePlayer(isActive);
  currentPlayer = PlayerIndex;
  SwitchControls();
  ActivatePlayer();
}

void Zorn_GameController::DeactivatePlayer(bool isActive) {
  if (isActive) SetActive(PlayerMain, false);
}

void Zorn_GameController::SwitchControls() {
  // While a scripted sequence holds the player, the rig and its controls stay off.
  const bool held = PlayerHeld();
  for (size_t i = 0; i < Players.size(); ++i) {
    const bool mine = static_cast<int>(i) == currentPlayer;
    if (mine && !held) SetActive(Players[i].PlayerObject, true);
    SetControls(Players[i], mine && !held);
  }
}

void Zorn_GameController::ActivatePlayer() {
  PlayerMain = Players[static_cast<size_t>(currentPlayer)].PlayerObject;
  if (!PlayerHeld()) SetActive(PlayerMain, true);
}

void Zorn_GameController::PlayerHoldChanged() {
  // Before the level started there is nothing to hand over yet: Start asks.
  if (!PlayerMain || currentPlayer < 0 || currentPlayer >= static_cast<int>(Players.size())) return;
  if (PlayerHeld()) {
    SetActive(PlayerMain, false);
    for (const Player_Attributes& p : Players) SetControls(p, false);
    return;
  }
  SwitchControls();
  ActivatePlayer();
}

void Zorn_GameController::StartMusic() {
  for (const auto& music : SFX_Elements.BGMusicLoops) SetActive(music, false);
  LevelMusic* music = LevelMusic::Find(world());
  if (!music) music = gameObject().AddComponent<LevelMusic>();
  Music = music;
  const Level_Data& level = CurrentLevelData();
  engine::GameObject* calm = level.CalmMusic.get();
  if (!calm && level.CalmMusic.rawIndex() == 0 && !SFX_Elements.BGMusicLoops.empty())
    calm = SFX_Elements.BGMusicLoops.front().get();
  music->Begin(calm, level.BattleMusic.get());
}

void Zorn_GameController::DisableAudio() {
  if (LevelMusic* music = Music.get()) music->End();
  for (const auto& music : SFX_Elements.BGMusicLoops) SetActive(music, false);
}

}  // namespace game
