#pragma once
// The game-wide state of the run and the entry for game events. One instance
// per process, created on first use, never destroyed or saved; every scene
// sees the same one. Events are forwarded to the level controller of the
// current scene (see level_controller.h).
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class LevelController;

// Who raised a game event, for the trace's `source`: the object's path, or a
// name ("demo" for the debug object, "timer" for the countdown). Nothing
// given reads as "none".
struct EventSource {
  const engine::GameObject* object = nullptr;
  std::string_view name;
};

class GameManager {
 public:
  // The value of GameStatus once the current level is lost.
  static constexpr const char* kLoose = "Loose";

  static GameManager& Instance();
  // Tests run in one process: puts every field back to its value at creation.
  static void ResetForTests();

  // Fields, in this order.
  int EnemyCount = 0;       // enemies killed in the current level
  int HeadshotCount = 0;    // kills by a head shot in the current level
  bool selection = false;   // weapon selection opened from the main menu's weapon button
  bool Ammobox = false;     // the level selection opens the reward box when it next starts
  int Gernade = 0;          // grenades the player takes into a level
  bool Initialized = false; // the save data has been created and loaded in this run
  int CurrentLevel = 1;     // level being (or about to be) played, from 1
  int CurrentPlayer = 1;    // chosen player character, from 1
  std::optional<std::string> GameStatus;  // "Loose" once the level is lost; absent otherwise
  int Objectives = 0;       // objectives of the current level still to be done
  int SessionStatus = 0;    // 1 once a level was started from the menus in this run
  bool SessionAd = false;   // an ad-free session was earned with a rewarded video

  // Game events.
  void TaskComplete(EventSource source = {});
  void GameLoose(int reasonIndex, EventSource source = {});
  void PauseTimer(EventSource source = {});
  void ResumeTimer(EventSource source = {});
  void SwitchPlayer(int index, bool active, EventSource source = {});

  // The level controller of the current scene, or null (then `event` names
  // the event in the warning that says so).
  static LevelController* FindLevelController(const char* event);
  // The same without the warning.
  static LevelController* LevelControllerOrNull();

 private:
  GameManager() = default;
};

}  // namespace game
