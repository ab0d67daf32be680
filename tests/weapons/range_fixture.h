#pragma once
// The shipped weapons range with its player rig: the inventory under test,
// input pressed the way the touch kit and keys press it, and the run trace
// kept in a temporary file.
#include <gtest/gtest.h>
#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "player/fps_player.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace zorn_test {

// Slots of the rig.
enum Slot { kHands = 0, kPistol, kSmg, kRifle, kShotgun, kSniper, kBow, kGrenade };

class WeaponsRange : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::Input::LoadDefaultBindings());
    ASSERT_TRUE(runTrace.Open("range-trace"));
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("WeaponsRange"));
    engine::GameObject* rig = w.Find("Players/PlayerRig/Camera Object/Weapon Rig");
    ASSERT_TRUE(rig);
    inv = rig->GetComponent<game::PlayerWeapons>();
    player = w.Find("Players/PlayerRig/Player")->GetComponent<game::FPSPlayer>();
    ASSERT_TRUE(inv && player);
  }
  void Wait(float seconds) { testsupport::Frames(w, static_cast<int>(seconds * 60 + 0.5f)); }
  // A button pressed for one frame and let go.
  void Tap(const char* button) {
    engine::Input::SetButton(button, true);
    testsupport::Frames(w, 1);
    engine::Input::SetButton(button, false);
    testsupport::Frames(w, 1);
  }
  // Past the level's first 2 s, owning exactly `slots` (and `current`), with `current` in hand.
  void Own(const std::vector<int>& slots, int current) {
    if (engine::Time::timeSinceLevelLoad() < 2.2) Wait(2.2f - float(engine::Time::timeSinceLevelLoad()));
    for (int i = 0; i < inv->slotCount(); ++i) inv->WeaponAt(i)->haveWeapon = false;
    for (int s : slots) inv->WeaponAt(s)->haveWeapon = true;
    inv->WeaponAt(current)->haveWeapon = true;
    inv->UpdateTotalWeapons();
    inv->SelectWeapon(current);
    Wait(1);
    ASSERT_EQ(inv->currentSlot, current);
  }
  std::vector<nlohmann::json> Lines(const char* kind) const;
  // The slots selected, in order, with the reasons given.
  std::vector<std::string> Selections() const;

  // `expected` appear in `got` in this order, others between.
  static bool InOrder(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
    auto at = got.begin();
    for (const std::string& e : expected) {
      at = std::find(at, got.end(), e);
      if (at == got.end()) return false;
      ++at;
    }
    return true;
  }

  engine::World w;
  testsupport::RunTraceFile runTrace;
  game::PlayerWeapons* inv = nullptr;
  game::FPSPlayer* player = nullptr;
};

}  // namespace zorn_test
