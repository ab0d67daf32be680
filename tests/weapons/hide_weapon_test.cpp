// The weapon is put away while climbing or carrying, by the walker's flags,
// and the camera plays its own clips on take-off and landing: the shipped
// movement course with the rig's own weapons and camera animator.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/game_object.h"
#include "player/course_fixture.h"
#include "player/fps_player.h"
#include "player/weapon_links.h"

namespace {

// Two independent pairs: holding goes with lowerForHold, climbing with lowerForClimb, and hidden
// is true only in rows where both halves of one pair are set. The NotLowered rows set the lower
// flag of the other pair, so mixing the pairs up would fail there.
struct HideCase {
  const char* name;
  bool holding, lowerForHold;
  bool climbing, lowerForClimb;
  bool hidden;
};

class HideWeapon : public zorn_test::WalkerCourse, public ::testing::WithParamInterface<HideCase> {
 protected:
  // Walks from the player's vitals to the weapon object and its inventory. A missing vitals or
  // weapon object gives null, which the caller asserts on before use.
  game::InventoryLink* Inventory() {
    auto* vitals = player->GetComponent<game::FPSPlayer>();
    engine::GameObject* weapons = vitals ? vitals->weaponObj.get() : nullptr;
    return weapons ? weapons->GetComponent<game::InventoryLink>() : nullptr;
  }
};

TEST_P(HideWeapon, TheWeaponIsPutAwayByTheFlagsAndTheGrenadeStateIsDroppedOnce) {
  const HideCase& c = GetParam();
  Play("at 0 send Course StartAt \"Open Field\"\n", 1.0f);
  game::InventoryLink* inventory = Inventory();
  ASSERT_TRUE(inventory);
  ASSERT_FALSE(walker->hideWeapon);
  walker->lowerGunForHold = c.lowerForHold;
  walker->lowerGunForClimb = c.lowerForClimb;
  walker->holdingObject = c.holding;
  walker->climbing = c.climbing;
  // Both grenade flags start true, so finding them false later proves that hiding cleared them.
  // Rows that stay visible don't check them.
  inventory->offhandThrowActive = true;
  inventory->grenadeThrownState = true;
  // The callback sets the case's state again as the run goes on, so it holds even if the walker's
  // own update changes it.
  Play("", 0.1f, [&] {
    walker->holdingObject = c.holding;
    walker->climbing = c.climbing;
  });
  EXPECT_EQ(walker->hideWeapon, c.hidden);
  if (c.hidden) {
    EXPECT_FALSE(inventory->offhandThrowActive);
    EXPECT_FALSE(inventory->grenadeThrownState);
  }
  // Letting go brings the weapon back.
  walker->holdingObject = walker->climbing = false;
  // No callback here, so nothing raises the cleared flags again.
  Play("", 0.05f);
  EXPECT_FALSE(walker->hideWeapon);
}

INSTANTIATE_TEST_SUITE_P(Walker, HideWeapon,
                         ::testing::Values(HideCase{"Carrying", true, true, false, false, true},
                                           HideCase{"CarryingNotLowered", true, false, false, true, false},
                                           HideCase{"Climbing", false, false, true, true, true},
                                           HideCase{"ClimbingNotLowered", false, true, true, false, false},
                                           HideCase{"Neither", false, true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using CameraClips = zorn_test::WalkerCourse;

TEST_F(CameraClips, AJumpPlaysTheCameraJumpClipAndTheLandingItsLandClip) {
  Play("at 0 send Course StartAt \"Open Field\"\nat 1.0 press Jump\nat 1.1 release Jump\n", 4.0f);
  std::vector<std::string> states;
  for (const auto& l : Lines("anim_state")) {
    const std::string object = l["object"].get<std::string>();
    // Matches the last 13 characters of the object's name, the length of "Camera Object". The size
    // check comes first because the unsigned subtraction would wrap on a shorter name.
    if (object.size() >= 13 && object.compare(object.size() - 13, 13, "Camera Object") == 0)
      states.push_back(l["state"].get<std::string>());
  }
  // Index of the first entry into a state, or -1. Jump must be checked against 0 first: with jump
  // at -1, any landing would count as later.
  auto at = [&](const std::string& s) {
    for (size_t i = 0; i < states.size(); ++i)
      if (states[i] == s) return int(i);
    return -1;
  };
  const int jump = at("Jump"), land = at("Land");
  ASSERT_GE(jump, 0) << "the take-off plays the jump clip";
  ASSERT_GT(land, jump) << "the landing plays the land clip after it";
  EXPECT_EQ(states.back(), "Idle") << "the short clips hand back to the bob";
}

}  // namespace
