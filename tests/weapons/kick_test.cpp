// How hard a shot kicks, by the player's stance and aim.
#include <nlohmann/json.hpp>

#include "player/fps_rigid_body_walker.h"
#include "weapons/firing_fixture.h"

namespace {

// Each row of the table below pairs a stance and aim with the multipliers expected on the weapon's
// kick. The parameterised test holds the row's button, settles, sets movement and zoom, taps fire
// once and reads the amounts left on the weapon. The second test holds fire instead and compares
// the look input before and after.
struct KickCase {
  const char* name;
  const char* hold;  // button held from the start ("" none)
  float moveY;
  bool aimed;
  float factor;      // on kickUp and kickSide
  float rollFactor;  // on kickRoll
};

class Kick : public zorn_test::FiringRange, public ::testing::WithParamInterface<KickCase> {};

TEST_P(Kick, StrengthsFollowTheStance) {
  const KickCase& c = GetParam();
  weapon->semiAuto = true;
  auto* walker = player->GetComponent<game::FPSRigidBodyWalker>();
  if (*c.hold) Press(c.hold);
  Settle();
  engine::Input::SetAxis("Joystick Move Y", c.moveY);
  Play(0.3f);
  player->GetComponent<game::FPSPlayer>()->zoomed = c.aimed;
  Tap("Fire");
  ASSERT_EQ(Lines("weapon_shot").size(), 1u);
  EXPECT_EQ(walker->crouched, std::string(c.hold) == "Crouch");
  // CrouchedMoving, for example, expects 2.75 times kickUp and kickSide but half of kickRoll.
  EXPECT_FLOAT_EQ(weapon->kickUpAmt, weapon->kickUp * c.factor);
  EXPECT_FLOAT_EQ(weapon->kickSideAmt, weapon->kickSide * c.factor);
  EXPECT_FLOAT_EQ(weapon->kickRollAmt, weapon->kickRoll * c.rollFactor);
  // The random kick may take either sign, so its size is checked against the roll amount.
  EXPECT_LE(std::abs(weapon->randZkick), weapon->kickRollAmt);
  // The axis is static input, not fixture state, so CrouchedMoving's 0.5 is cleared before another
  // case runs.
  engine::Input::SetAxis("Joystick Move Y", 0);
}

INSTANTIATE_TEST_SUITE_P(Stances, Kick,
                         ::testing::Values(KickCase{"StandingHip", "", 0, false, 1.75f, 0.5f},
                                           KickCase{"CrouchedMoving", "Crouch", 0.5f, false, 2.75f, 0.5f},
                                           KickCase{"CrouchedStill", "Crouch", 0, false, 1.75f, 0.5f},
                                           KickCase{"Aimed", "", 0, true, 1, 1},
                                           KickCase{"Prone", "Prone", 0, false, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

using Recoil = zorn_test::FiringRange;

TEST_F(Recoil, ViewClimbFeedsTheLookRecoil) {
  weapon->useViewClimb = true;
  Settle();
  const float before = look->inputY;
  Press("Fire");
  Play(0.3f);
  Press("Fire", false);
  Play(0.5f);
  EXPECT_GT(look->inputY - before, 1.0f) << "the view climbed";
}

}  // namespace
