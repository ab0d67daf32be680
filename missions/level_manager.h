#pragma once
// Sets a level up when it first runs, for level n = GameManager.CurrentLevel:
// the coin balance into `coins`, the player to spawn point n, objective text
// n into `objectiveText`; levels 1 and 2 do without the extra controls
// (`uiiii`) and the mission display (`hud`), later levels show them and
// lock the mission weapon's button; and every weapon the save owns
// (`SaveData.Guns`) is carried. "Inventory" and "close" open and close the
// inventory panel; "Accept" (accepting the mission) completes an objective.
//
// A scene of several characters gives each its own manager: the first to run
// sets the level up, and one whose character only comes in later (a switch
// of character) just carries its weapons, leaving the character where the
// level controller put it and the display as the level has it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}

namespace game {

// Scene fields, in this order.
struct LevelManagerTuning {
  std::vector<engine::Ref<engine::Transform>> spawnPoints;  // entry n - 1: level n's start
  engine::Ref<engine::Transform> player;
  std::vector<engine::Ref<engine::GameObject>> guns;  // in the order of the save's Guns
  engine::Ref<engine::Text> coins;
  engine::Ref<engine::Text> objectiveText;
  std::vector<engine::Ref<engine::GameObject>> uiiii;  // controls levels 1 and 2 do without
  engine::Ref<engine::GameObject> hud;
  engine::Ref<engine::GameObject> Inventorypanel;
  std::vector<std::string> Objectives;  // entry n - 1: level n's objective text
};

class LevelManager : public engine::Component, public LevelManagerTuning {
 public:
  static constexpr const char* kTypeName = "LevelManager";
  static void Reflect(engine::TypeBuilder<LevelManager>& t);

  void Start() override;
  void Inventory();
  void close();
  void Accept();

 private:
  void PlacePlayer(int level);
  void CarrySavedGuns(std::string& carried);
  bool LevelAlreadySetUp() const;

  bool setUp_ = false;  // this manager set its level up
};

}  // namespace game
