// Ammunition in the armoury, taken with the use key: filled to the weapon's
// maximum, refused when full, the weapon itself for a thrown weapon not
// owned, and an arrow stuck in a board going back to the pool it came from.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "world/armoury_fixture.h"

namespace {

using nlohmann::json;
using zorn_test::Armoury;

struct AmmoCase {
  const char* name;
  int ammo, maxAmmo;
  int after;
  const char* outcome;
  const char* sound;
  bool boxStays;
};

class AmmoBox : public Armoury, public ::testing::WithParamInterface<AmmoCase> {};

TEST_P(AmmoBox, ThirtyRoundsFillTheRifleUpToItsMaximumAndAFullRifleLeavesTheBox) {
  const AmmoCase& c = GetParam();
  Own({zorn_test::kArmRifle}, zorn_test::kArmRifle);
  game::WeaponBehavior* rifle = Weapon(zorn_test::kArmRifle);
  rifle->ammo = c.ammo;
  rifle->maxAmmo = c.maxAmmo;
  Play(UseAt("Rifle Ammo", 3.8f), 1.5f);
  EXPECT_EQ(rifle->ammo, c.after);
  const auto picks = Lines("pickup");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0]["object"], "Pickups/Rifle Ammo");
  EXPECT_EQ(picks[0]["item"], "ammo");
  EXPECT_EQ(picks[0]["outcome"], c.outcome);
  EXPECT_EQ(picks[0]["ammo"], c.after);
  EXPECT_EQ(PickupSounds(), std::vector<std::string>{c.sound});
  EXPECT_EQ(w.FindByPath("Pickups/Rifle Ammo") != nullptr, c.boxStays);
  EXPECT_TRUE(rifle->haveWeapon);
  EXPECT_TRUE(Lines("weapon_selected").size() == 2u) << "no switch: the start's and Own's only";
}

INSTANTIATE_TEST_SUITE_P(Pickups, AmmoBox,
                         ::testing::Values(AmmoCase{"EightyOfAHundred", 80, 100, 100, "taken", "PickupAmmo", false},
                                           AmmoCase{"Room", 10, 100, 40, "taken", "PickupAmmo", false},
                                           AmmoCase{"Full", 100, 100, 100, "full", "PickupFull", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Armoury, GrenadesForAPlayerWithoutThemGiveTheGrenadeAndPutItInHand) {
  Own({zorn_test::kArmRifle}, zorn_test::kArmRifle);
  game::WeaponBehavior* grenade = Weapon(zorn_test::kArmGrenade);
  grenade->ammo = 0;
  ASSERT_FALSE(grenade->haveWeapon);
  Play(UseAt("Grenade Box", 3.8f), 1.5f);
  EXPECT_TRUE(grenade->haveWeapon);
  EXPECT_EQ(grenade->ammo, 3);
  EXPECT_EQ(inv->currentSlot, zorn_test::kArmGrenade);
  const auto sel = Lines("weapon_selected");
  ASSERT_FALSE(sel.empty());
  EXPECT_EQ(sel.back()["slot"], zorn_test::kArmGrenade);
  EXPECT_EQ(sel.back()["reason"], "pickup");
}

TEST_F(Armoury, RifleAmmunitionForAPlayerWithoutTheRifleIsOnlyAmmunition) {
  Own({}, zorn_test::kArmPistol);
  game::WeaponBehavior* rifle = Weapon(zorn_test::kArmRifle);
  const int before = rifle->ammo;
  Play(UseAt("Rifle Ammo", 3.8f), 1.5f);
  EXPECT_EQ(rifle->ammo, before + 30);
  EXPECT_FALSE(rifle->haveWeapon);
  EXPECT_EQ(inv->currentSlot, zorn_test::kArmPistol);
}

TEST_F(Armoury, AnArrowStuckInTheBoardIsPickedUpAndGoesBackToItsPool) {
  Own({zorn_test::kArmBow}, zorn_test::kArmBow);
  game::WeaponBehavior* bow = Weapon(zorn_test::kArmBow);
  Play("at 3.3 send Stations StartAt \"At Arrow Board\"\n"
       "at 4 press Fire\nat 5 release Fire\n"
       "at 6 send Stations StartAt \"By Arrow Board\"\n"
       "at 6.5 press Use\nat 6.6 release Use\n",
       3.2f);
  const auto stuck = Lines("projectile");
  ASSERT_GE(stuck.size(), 2u);
  ASSERT_EQ(stuck[1]["event"], "stuck");
  const std::string arrowName = stuck[1]["object"];
  const int afterShot = bow->ammo;
  Frames(1.5f);
  const auto picks = Lines("pickup");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0]["object"], "Object Pool/" + arrowName);
  EXPECT_EQ(picks[0]["outcome"], "taken");
  EXPECT_EQ(bow->ammo, afterShot + 1);
  // Back under the pool, inactive, ready to be shot again; it never fell.
  game::KivObjectPool* pool = game::KivObjectPool::instance();
  ASSERT_TRUE(pool);
  int idle = 0;
  for (const auto& ref : pool->objRegistry[7].pooledObjs) {
    engine::GameObject* o = ref.get();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->transform().parent(), &pool->transform());
    idle += !o->activeSelf();
  }
  EXPECT_EQ(idle, static_cast<int>(pool->objRegistry[7].pooledObjs.size()));
  for (const auto& l : Lines("projectile")) EXPECT_NE(l["event"], "fell") << l.dump();
}

}  // namespace
