#include "world/armoury_fixture.h"

#include <nlohmann/json.hpp>

#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "player/fps_player.h"
#include "support/trace_reader.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace zorn_test {

void Armoury::SetUp() {
  ASSERT_TRUE(engine::Input::LoadDefaultBindings());
  ASSERT_TRUE(runTrace.Open("armoury-trace"));
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("Armoury"));
  engine::GameObject* rig = w.Find("Players/PlayerRig/Camera Object/Weapon Rig");
  ASSERT_TRUE(rig);
  inv = rig->GetComponent<game::PlayerWeapons>();
  player = w.Find("Players/PlayerRig/Player")->GetComponent<game::FPSPlayer>();
  ASSERT_TRUE(inv && player);
}

void Armoury::Step(float seconds) {
  for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) w.Frame(1.0f / 60);
}

void Armoury::Play(const std::string& script, float seconds) {
  if (!driver) driver = std::make_unique<ScriptDriver>(w, script);
  else EXPECT_TRUE(script.empty()) << "one script a run";
  Step(seconds);
}

void Armoury::Own(const std::vector<int>& slots, int current, int maxWeapons) {
  ASSERT_FALSE(driver) << "set up before the script starts";
  if (engine::Time::timeSinceLevelLoad() < 2.2) Step(2.2f - float(engine::Time::timeSinceLevelLoad()));
  for (int i = kArmSmg; i < inv->slotCount(); ++i) inv->WeaponAt(i)->haveWeapon = false;
  for (int s : slots) inv->WeaponAt(s)->haveWeapon = true;
  inv->WeaponAt(current)->haveWeapon = true;
  inv->WeaponAt(kArmGrenade)->ammo = 3;  // an empty grenade in hand would be put away
  if (maxWeapons != kSceneCapacity) inv->maxWeapons = maxWeapons;
  inv->UpdateTotalWeapons();
  inv->SelectWeapon(current);
  Step(1);
  ASSERT_EQ(inv->currentSlot, current);
}

std::string Armoury::UseAt(const std::string& name, float at) {
  std::ostringstream s;
  s << "at " << at - 0.4f << " send Stations StartAt \"At " << name << "\"\n"
    << "at " << at << " press Use\n"
    << "at " << at + 0.1f << " release Use\n";
  return s.str();
}

std::vector<nlohmann::json> Armoury::Lines(const char* kind) const {
  return testsupport::FlushedLinesOfKind(runTrace.path(), kind);
}

std::vector<std::string> Armoury::PickupSounds() const {
  std::vector<std::string> out;
  for (const auto& l : Lines("sound")) {
    const std::string clip = l["clip"];
    if (clip.rfind("Pickup", 0) == 0) out.push_back(clip);
  }
  return out;
}

game::WeaponBehavior* Armoury::Weapon(int slot) const { return inv->WeaponAt(slot); }

}  // namespace zorn_test
