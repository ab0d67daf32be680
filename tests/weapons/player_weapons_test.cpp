// The inventory on the weapons range: the quiet start, cycling that wraps
// over the owned slots, number keys, the drop rules, the death drop, the
// grenade shown on a type change and the off-hand throw that returns.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "weapons/range_fixture.h"

namespace {

using namespace zorn_test;

TEST_F(WeaponsRange, TheFirstTwoSecondsIgnoreInputAndSwitchWithoutWaitOrSound) {
  testsupport::Frames(w, 1);
  EXPECT_EQ(inv->currentSlot, kPistol) << "raised at once";
  EXPECT_TRUE(inv->WeaponAt(kPistol)->gameObject().activeSelf());
  EXPECT_FALSE(inv->WeaponAt(kRifle)->gameObject().activeSelf());
  Wait(0.5f);
  Tap("Select Next Weapon");
  Wait(0.4f);
  Tap("Select Weapon 3");
  Wait(1.0f);
  EXPECT_EQ(inv->currentSlot, kPistol) << "weapon input waits for the level's first 2 s";
  EXPECT_EQ(Selections(), (std::vector<std::string>{"1 start"}));

  Wait(0.5f);  // 2.5 s in
  Tap("Select Next Weapon");  // the next owned slot: the assault rifle
  EXPECT_EQ(inv->currentSlot, kPistol) << "lowered first";
  EXPECT_TRUE(inv->switching);
  Wait(0.25f);
  EXPECT_EQ(inv->currentSlot, kRifle);
  EXPECT_FALSE(inv->WeaponAt(kPistol)->gameObject().activeSelf());
  Tap("Select Next Weapon");  // held off while the switch runs
  Wait(0.5f);
  EXPECT_EQ(inv->currentSlot, kRifle);
  EXPECT_EQ(Selections(), (std::vector<std::string>{"1 start", "3 next"}));

  int switchSounds = 0;
  for (const auto& l : Lines("sound")) switchSounds += l["clip"] == "WeaponSwitch";
  EXPECT_EQ(switchSounds, 1) << "the start switch is silent";
  // The switch as the animators played it: the camera dips, the pistol goes
  // down, the rifle comes up and settles.
  std::vector<std::string> states;
  for (const auto& l : Lines("anim_state")) {
    const std::string object = l["object"];
    states.push_back(object.substr(object.rfind('/') + 1) + " " + l["state"].get<std::string>());
  }
  EXPECT_TRUE(InOrder(states, {"Main Camera CamSwitch", "Pistol Lowered", "Assault Rifle Raise",
                               "Assault Rifle Idle"}))
      << testing::PrintToString(states);
}

struct CycleCase {
  std::vector<int> owned;
  int current;
  const char* button;
  int expected;
};

TEST_F(WeaponsRange, NextAndPreviousWrapAroundTheOwnedSlots) {
  const CycleCase cases[] = {
      {{kPistol, kRifle, kSniper}, kSniper, "Select Next Weapon", kPistol},
      {{kPistol, kRifle, kSniper}, kSniper, "Select Previous Weapon", kRifle},
      {{kPistol, kRifle, kSniper}, kPistol, "Select Previous Weapon", kSniper},
      {{kPistol, kRifle, kSniper}, kRifle, "Select Next Weapon", kSniper},
      {{kPistol, kRifle, kSniper}, kHands, "Select Previous Weapon", kSniper},
      {{kPistol, kRifle, kSniper}, kHands, "Select Next Weapon", kPistol},
      {{kPistol}, kPistol, "Select Next Weapon", kPistol},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.current));
    if (c.current == kHands) {
      Own(c.owned, kPistol);  // the hands are reached by holstering
      Tap("Holster Weapon");
      Wait(1);
      ASSERT_EQ(inv->currentSlot, kHands);
    } else {
      Own(c.owned, c.current);
    }
    Tap(c.button);
    Wait(1);
    EXPECT_EQ(inv->currentSlot, c.expected);
  }
}

TEST_F(WeaponsRange, ANumberKeySelectsItsSlotAndOneBeyondTheLastDoesNothing) {
  // A rig of slots 0 to 3 only: the other weapons put away for good.
  for (int i = 4; i < inv->slotCount(); ++i) inv->WeaponAt(i)->gameObject().SetActive(false);
  inv->weaponOrder.resize(4);
  Own({kPistol, kSmg, kRifle}, kPistol);
  const size_t before = Selections().size();
  Tap("Select Weapon 4");
  Wait(1);
  EXPECT_EQ(inv->currentSlot, kPistol);
  EXPECT_EQ(Selections().size(), before);
  Tap("Select Weapon 3");
  Wait(1);
  EXPECT_EQ(inv->currentSlot, kRifle);
  Tap("Select Weapon 2");
  Wait(1);
  EXPECT_EQ(inv->currentSlot, kSmg);
  Tap("Holster Weapon");
  Wait(1);
  EXPECT_EQ(inv->currentSlot, kHands);
  const auto sel = Selections();
  ASSERT_GE(sel.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(sel.end() - 3, sel.end()),
            (std::vector<std::string>{"3 number", "2 number", "0 holster"}));
}

struct DropCase {
  const char* what;
  std::vector<int> owned;
  int current;
  int expected;
};

TEST_F(WeaponsRange, DroppingTheWeaponInHandSelectsTheNextOwnedElseTheBackupElseTheHands) {
  const DropCase cases[] = {
      {"others left: the next owned, never the backup", {kPistol, kRifle, kBow}, kRifle, kBow},
      {"others left, wrapping past the backup", {kPistol, kRifle, kBow}, kBow, kRifle},
      {"the last counted weapon: the backup", {kPistol, kRifle}, kRifle, kPistol},
      {"the last counted weapon, no backup: the hands", {kRifle}, kRifle, kHands},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.what);
    Own(c.owned, c.current);
    Tap("Drop Weapon");
    Wait(1);
    EXPECT_FALSE(inv->WeaponAt(c.current)->haveWeapon);
    EXPECT_EQ(inv->currentSlot, c.expected);
  }
  const auto drops = Lines("weapon_dropped");
  ASSERT_EQ(drops.size(), std::size(cases));
  EXPECT_EQ(drops[0]["name"], "Assault Rifle");
  EXPECT_EQ(drops[0]["death"], false);
  // What was dropped lies in the range as a body of its own.
  engine::GameObject* dropped = nullptr;
  for (engine::GameObject* root : w.roots())
    if (root->name.rfind("Assault Rifle (dropped)", 0) == 0) dropped = root;
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(dropped->GetComponent<engine::Rigidbody>());

  // The backup weapon is never dropped by hand.
  Own({kPistol}, kPistol);
  Tap("Drop Weapon");
  Wait(1);
  EXPECT_TRUE(inv->WeaponAt(kPistol)->haveWeapon);
}

TEST_F(WeaponsRange, DyingDropsTheWeaponInHandOnceAndLeavesTheHandsEmpty) {
  Own({kPistol, kRifle}, kRifle);
  player->hitPoints = 0;
  Wait(2);
  EXPECT_EQ(inv->currentSlot, kHands);
  EXPECT_TRUE(inv->deadDropped);
  EXPECT_FALSE(inv->WeaponAt(kRifle)->haveWeapon);
  EXPECT_TRUE(inv->WeaponAt(kPistol)->haveWeapon) << "only the one in hand";
  const auto drops = Lines("weapon_dropped");
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0]["death"], true);
  EXPECT_EQ(Selections().back(), "0 death");
}

TEST_F(WeaponsRange, AGrenadeThrownOffHandReturnsToTheWeaponAndATypeChangeShowsItForASecond) {
  Own({kPistol, kRifle, kGrenade}, kRifle);
  inv->WeaponAt(kGrenade)->ammo = 3;
  player->invulnerable = true;  // a short throw's blast reaches the thrower
  // The off-hand throw: the grenade comes up and is drawn while the button
  // is held ...
  engine::Input::SetButton("Throw Grenade", true);
  Wait(0.8f);
  EXPECT_EQ(inv->currentSlot, kGrenade);
  EXPECT_TRUE(inv->pullGrenadeState);
  EXPECT_TRUE(inv->offhandThrowActive);
  // ... thrown when it is let go, and then the rifle returns, ready sooner
  // than after a switch.
  engine::Input::SetButton("Throw Grenade", false);
  Wait(1.5f);
  EXPECT_EQ(inv->WeaponAt(kGrenade)->ammo, 2);
  EXPECT_EQ(inv->currentSlot, kRifle);
  EXPECT_FALSE(inv->pullGrenadeState);
  EXPECT_FALSE(inv->offhandThrowActive);
  const game::WeaponBehavior* rifle = inv->WeaponAt(kRifle);
  EXPECT_FLOAT_EQ(rifle->readyTimeAmt, rifle->readyTime * rifle->offhandThrowReadyMod);

  // A grenade-type change shows the grenade, then the rifle comes back.
  Wait(1);
  Tap("Select Next Grenade");
  Wait(0.5f);
  EXPECT_EQ(inv->currentSlot, kGrenade);
  EXPECT_TRUE(inv->displayingGrenade);
  Wait(1.0f);
  EXPECT_EQ(inv->currentSlot, kRifle);
  const auto sel = Selections();
  ASSERT_GE(sel.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(sel.end() - 4, sel.end()),
            (std::vector<std::string>{"7 offhand", "3 offhand_return", "7 grenade", "3 grenade_return"}));
}

}  // namespace
