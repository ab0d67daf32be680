// Weapons in the armoury, taken with the use key: a weapon owned already
// gives one magazine, a new one comes into the hands, and a full inventory
// gives one up for it, thrown into the world or, where a copy would be left
// lying about, just taken away.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "world/armoury_fixture.h"
#include "world/weapon_pickup.h"

namespace {

using nlohmann::json;
using zorn_test::Armoury;
using namespace zorn_test;

struct ClipCase {
  const char* name;
  int ammo;
  int after;
  const char* outcome;
};

class OwnedWeapon : public Armoury, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(OwnedWeapon, AnOwnedRifleGivesOneMagazineUpToItsMaximum) {
  Own({kArmRifle}, kArmRifle);
  game::WeaponBehavior* rifle = Weapon(kArmRifle);
  rifle->ammo = GetParam().ammo;
  Play(UseAt("Rifle", 3.8f), 1.5f);
  EXPECT_EQ(rifle->ammo, GetParam().after);
  const auto picks = Lines("pickup");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0]["item"], "weapon");
  EXPECT_EQ(picks[0]["outcome"], GetParam().outcome);
  EXPECT_EQ(w.FindByPath("Pickups/Rifle") == nullptr, std::string(GetParam().outcome) == "taken");
  EXPECT_TRUE(Lines("weapon_dropped").empty());
}

// The rifle holds 30 a magazine and 360 at most.
INSTANTIATE_TEST_SUITE_P(Pickups, OwnedWeapon,
                         ::testing::Values(ClipCase{"OneMagazine", 180, 210, "taken"},
                                           ClipCase{"CappedAtTheMaximum", 350, 360, "taken"},
                                           ClipCase{"Full", 360, 360, "full"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Armoury, ANewWeaponWithRoomComesIntoTheHandsAndCounts) {
  Own({kArmRifle}, kArmRifle, kSceneCapacity);
  ASSERT_EQ(inv->maxWeapons, 3) << "the scene's rig carries three weapons";
  Play(UseAt("SMG", 3.8f), 1.5f);
  EXPECT_TRUE(Weapon(kArmSmg)->haveWeapon);
  EXPECT_FALSE(Weapon(kArmSmg)->dropWillDupe);
  EXPECT_EQ(inv->currentSlot, kArmSmg);
  EXPECT_EQ(inv->totalWeapons, 2);
  EXPECT_TRUE(Lines("weapon_dropped").empty());
  EXPECT_EQ(w.FindByPath("Pickups/SMG"), nullptr);
}

// With the rifle, the bow and the SMG counted (the pistol is the backup and
// does not count), the shotgun is a fourth weapon for an inventory of 3.
struct SwapCase {
  const char* name;
  const char* station;  // "Shotgun" is used up; "Sniper Rack" stays
  int current;
  int givenUp;
  bool thrown;
  bool handsDroppable = false;  // a rig whose bare hands are marked droppable
};

class FullInventory : public Armoury, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(FullInventory, AFourthWeaponGivesOneUp) {
  const SwapCase& c = GetParam();
  Weapon(kArmHands)->droppable = c.handsDroppable;
  Own({kArmRifle, kArmBow, kArmSmg}, c.current, kSceneCapacity);
  ASSERT_EQ(inv->totalWeapons, 3);
  const int taken = std::string(c.station) == "Shotgun" ? kArmShotgun : kArmSniper;
  Play(UseAt(c.station, 3.8f), 1.5f);

  EXPECT_TRUE(Weapon(taken)->haveWeapon);
  EXPECT_FALSE(Weapon(c.givenUp)->haveWeapon);
  EXPECT_FALSE(Weapon(c.givenUp)->dropWillDupe);
  EXPECT_EQ(inv->currentSlot, taken);
  EXPECT_EQ(inv->totalWeapons, 3);
  for (int s : {kArmPistol, kArmSmg, kArmRifle, kArmBow})
    if (s != c.givenUp) {
      EXPECT_TRUE(Weapon(s)->haveWeapon) << s;
    }
  const auto drops = Lines("weapon_dropped");
  if (c.thrown) {
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]["slot"], c.givenUp);
  } else {
    EXPECT_TRUE(drops.empty());
  }
  // A pickup that stays marks what it gave as a duplicate.
  EXPECT_EQ(Weapon(taken)->dropWillDupe, !c.thrown);
  EXPECT_EQ(w.FindByPath(std::string("Pickups/") + c.station) != nullptr, !c.thrown);
  const auto sel = Lines("weapon_selected");
  ASSERT_FALSE(sel.empty());
  EXPECT_EQ(sel.back()["slot"], taken);
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, FullInventory,
    ::testing::Values(SwapCase{"TheCurrentDroppableRifleIsThrown", "Shotgun", kArmRifle, kArmRifle, true},
                      SwapCase{"FromTheBackupPistolTheNextDroppableGoes", "Shotgun", kArmPistol, kArmSmg, true},
                      SwapCase{"FromTheGrenadeTheSearchWrapsToTheStart", "Shotgun", kArmGrenade, kArmSmg, true},
                      SwapCase{"FromTheBareHandsTheNextDroppableGoes", "Shotgun", kArmHands, kArmSmg, true},
                      SwapCase{"BareHandsMarkedDroppableAreNeverGivenUp", "Shotgun", kArmHands, kArmSmg, true, true},
                      SwapCase{"ARackThatStaysTakesTheRifleAway", "Sniper Rack", kArmRifle, kArmRifle, false},
                      SwapCase{"ARackThatStaysTakesTheNextDroppableAway", "Sniper Rack", kArmPistol, kArmSmg,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Armoury, AWeaponTakenFromARackThatStaysIsNeverThrownSoNoSecondCopyLies) {
  Own({kArmRifle, kArmBow}, kArmRifle, kSceneCapacity);
  Play(UseAt("Sniper Rack", 3.8f) + "at 5.2 press \"Drop Weapon\"\nat 5.3 release \"Drop Weapon\"\n" +
           UseAt("Shotgun", 6.4f),
       2.2f);
  game::WeaponBehavior* sniper = Weapon(kArmSniper);
  ASSERT_EQ(inv->currentSlot, kArmSniper);
  EXPECT_TRUE(sniper->haveWeapon) << "the drop key leaves a duplicate in hand";
  EXPECT_TRUE(sniper->dropWillDupe);
  ASSERT_NE(w.FindByPath("Pickups/Sniper Rack"), nullptr);
  // A fourth weapon takes the duplicate in hand away rather than throw it.
  Frames(1.5f);
  EXPECT_TRUE(Weapon(kArmShotgun)->haveWeapon);
  EXPECT_EQ(inv->currentSlot, kArmShotgun);
  EXPECT_FALSE(sniper->haveWeapon);
  EXPECT_FALSE(sniper->dropWillDupe);
  EXPECT_TRUE(Lines("weapon_dropped").empty());
}

TEST_F(Armoury, ADroppedWeaponLiesAsAPickupForItsThirtySecondsThenGoes) {
  Own({kArmRifle, kArmBow}, kArmRifle);
  Play("at 3.5 press \"Drop Weapon\"\nat 3.6 release \"Drop Weapon\"\n", 1.5f);
  ASSERT_FALSE(Weapon(kArmRifle)->haveWeapon);
  const auto drops = Lines("weapon_dropped");
  ASSERT_EQ(drops.size(), 1u);
  const double droppedAt = drops[0]["t"];
  engine::GameObject* dropped = w.FindByPath("Assault Rifle (dropped)(Clone)");
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->tag, "Usable");
  auto* pickup = dropped->GetComponent<game::WeaponPickup>();
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->weaponNumber, kArmRifle);
  engine::Ref<engine::GameObject> ref = dropped;
  Frames(float(droppedAt + 29.9 - engine::Time::time()));
  EXPECT_TRUE(ref.get());
  Frames(0.2f);
  EXPECT_FALSE(ref.get());
}

}  // namespace
