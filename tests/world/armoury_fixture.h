#pragma once
// The shipped armoury: a row of stations, each a pickup on a pedestal at eye
// height with a start point in front of it ("At <name>", reached with
// `send Stations StartAt`), a health kit on the floor, a weapon spawn point
// and a board to shoot arrows into. Played by run scripts pressing the
// named inputs, with the run trace kept in a temporary file.
#include <gtest/gtest.h>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "player/script_driver.h"
#include "support/run_trace_file.h"

namespace game {
class FPSPlayer;
class PlayerWeapons;
class WeaponBehavior;
}  // namespace game

namespace zorn_test {

// Slots of the rig.
enum ArmourySlot { kArmHands = 0, kArmPistol, kArmSmg, kArmRifle, kArmShotgun, kArmSniper, kArmBow, kArmGrenade };

class Armoury : public ::testing::Test {
 protected:
  void SetUp() override;
  // Plays for `seconds`; the first call gives the run's script.
  void Play(const std::string& script, float seconds);
  void Frames(float seconds) { Play("", seconds); }
  // Frames without a script (set-up before the run's script starts).
  void Step(float seconds);
  // Owns exactly `slots` (the hands and the backup pistol aside), the
  // capacity `maxWeapons` (kSceneCapacity keeps the scene's, 3), with
  // `current` in hand, past the level's first 2 s (3.2 s into the run).
  static constexpr int kSceneCapacity = -1;
  void Own(const std::vector<int>& slots, int current, int maxWeapons = 10);
  // A script that walks up to station `name` and taps use at `at` seconds.
  static std::string UseAt(const std::string& name, float at);
  std::vector<nlohmann::json> Lines(const char* kind) const;
  // The clips of the `sound` lines played by the pool's one-off sound objects.
  std::vector<std::string> PickupSounds() const;
  game::WeaponBehavior* Weapon(int slot) const;

  engine::World w;
  std::unique_ptr<ScriptDriver> driver;
  testsupport::RunTraceFile runTrace;
  game::PlayerWeapons* inv = nullptr;
  game::FPSPlayer* player = nullptr;
};

}  // namespace zorn_test
