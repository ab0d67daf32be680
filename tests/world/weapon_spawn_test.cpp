// The armoury's weapon spawn point: a copy of its SMG lies there from the
// first frame, and a new one comes 30 s after the copy was taken. A steady
// frame beside it allocates nothing.
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "support/alloc_count.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "world/armoury_fixture.h"
#include "world/weapon_spawn.h"

namespace {

using zorn_test::Armoury;

TEST_F(Armoury, TheSpawnPointReplacesItsTakenWeaponThirtySecondsLater) {
  auto* spawn = w.FindByPath("Pickups/Weapon Spawn")->GetComponent<game::WeaponSpawn>();
  ASSERT_NE(spawn, nullptr);
  Own({}, zorn_test::kArmPistol);
  engine::GameObject* first = spawn->gunInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().position(), spawn->transform().position());
  EXPECT_EQ(Lines("weapon_spawn").size(), 1u);
  EXPECT_EQ(Lines("weapon_spawn")[0]["frame"], 1);

  Play(UseAt("Weapon Spawn", 3.8f), 1);
  const auto picks = Lines("pickup");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0]["outcome"], "taken");
  EXPECT_TRUE(Weapon(zorn_test::kArmSmg)->haveWeapon);
  const double takenAt = picks[0]["t"];
  EXPECT_EQ(spawn->gunInstance(), nullptr);

  Frames(float(takenAt + 29.9 - engine::Time::time()));
  EXPECT_EQ(spawn->gunInstance(), nullptr);
  EXPECT_EQ(Lines("weapon_spawn").size(), 1u);
  Frames(0.2f);
  ASSERT_NE(spawn->gunInstance(), nullptr);
  const auto spawned = Lines("weapon_spawn");
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_NEAR(spawned[1]["t"].get<double>() - takenAt, 30, 2.0 / 60);
  EXPECT_EQ(spawned[1]["spawner"], "Pickups/Weapon Spawn");
  // It holds: no third copy while the second lies there.
  Frames(31);
  EXPECT_EQ(Lines("weapon_spawn").size(), 2u);
}

TEST_F(Armoury, ASteadyFrameBesideTheWeaponSpawnAllocatesNothing) {
  const alloccount::CountLibraryAllocations libraryHooks;
  Own({}, zorn_test::kArmPistol);
  Play("at 3.3 send Stations StartAt \"At Weapon Spawn\"\n", 1);
  runTrace.Close();
  ASSERT_NE(w.FindByPath("Pickups/Weapon Spawn")->GetComponent<game::WeaponSpawn>()->gunInstance(), nullptr);
  EXPECT_EQ(alloccount::Measure([&] { Frames(2); }), 0);
}

}  // namespace
