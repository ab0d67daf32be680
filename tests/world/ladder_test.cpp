// Ladders on the movement course: the tower's ladder climbed up and down by
// run scripts pressing the named inputs; getting on and off is read from the
// run trace ("climb"), speeds and places from the body.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/trace.h"
#include "player/course_fixture.h"
#include "player/footsteps.h"
#include "player/fps_player.h"
#include "player/smooth_mouse_look.h"
#include "support/alloc_count.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "world/ladder.h"

namespace {

using nlohmann::json;

class LadderCourse : public zorn_test::WalkerCourse {
 protected:
  void SetUp() override {
    WalkerCourse::SetUp();
    look = w.Find("Players/PlayerRig/Camera Object")->GetComponent<game::SmoothMouseLook>();
    ladder = w.Find("Tower Ladder")->GetComponent<game::Ladder>();
    ASSERT_TRUE(look && ladder);
  }
  // The climbing speed the look gives while moving: the walker sets it and
  // adds it again as its velocity change, so the body climbs at twice it.
  float LookClimbSpeed() const {
    const float s = walker->climbSpeed;
    return 2 * std::clamp(s * 0.25f * look->inputY / 48 + 0.2f, -s, s);
  }
  // The times the player got on and off the ladder, in trace order.
  std::vector<double> ClimbTimes(bool active) const {
    std::vector<double> out;
    for (const json& l : Lines("climb"))
      if (l["active"].get<bool>() == active && l["ladder"] == "Tower Ladder") out.push_back(l["t"].get<double>());
    return out;
  }
  void ExpectNoHarm() const {
    for (const json& l : Lines("player_damage")) ADD_FAILURE() << "hurt: " << l.dump();
    for (const json& l : Lines("landed")) EXPECT_EQ(l["damage"].get<float>(), 0.0f) << l.dump();
  }

  game::SmoothMouseLook* look = nullptr;
  game::Ladder* ladder = nullptr;
};

TEST_F(LadderCourse, LookingUpTheBodyClimbsByThePitchAndStepsOffOntoTheTower) {
  float climbVy = 0, expected = 0;
  bool gravityOn = true;
  Play(
      "at 0 send Course StartAt \"Ladder Foot\"\n"
      "at 0.5 axis Mouse Y 1\nat 0.8 axis Mouse Y 0\n"  // some 70 degrees up
      "at 1.0 axis Joystick Move Y 1\n"
      "at 4.6 axis Joystick Move Y 0\n",
      6.0f, [&] {
        if (std::fabs(engine::Time::unscaledTime() - 2.5) < 0.009) {
          climbVy = body->velocity().y;
          expected = LookClimbSpeed();
          gravityOn = body->useGravity;
        }
      });
  ASSERT_GT(look->inputY, 45.0f);
  EXPECT_NEAR(climbVy, expected, 0.05f);
  EXPECT_LT(climbVy, walker->climbSpeed) << "less than straight up";
  EXPECT_FALSE(gravityOn);
  const auto on = ClimbTimes(true), off = ClimbTimes(false);
  ASSERT_EQ(on.size(), 1u);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_LT(on[0], off[0]);
  // Off at the top, standing on the 8 m tower.
  EXPECT_FALSE(walker->climbing);
  EXPECT_TRUE(walker->grounded);
  EXPECT_TRUE(body->useGravity);
  EXPECT_NEAR(Pos().y, 9, 0.05f);
  EXPECT_GT(Pos().z, -2.0f);
  EXPECT_LT(Pos().z, 2.0f);
  ExpectNoHarm();
  // The climb sounds its own steps, and only while on the ladder.
  int climbSteps = 0;
  for (const json& l : Lines("footstep")) {
    const double t = l["t"].get<double>();
    const bool onLadder = t >= on[0] && t <= off[0];
    EXPECT_EQ(l["surface"] == "Climb", onLadder) << l.dump();
    climbSteps += l["surface"] == "Climb";
  }
  EXPECT_GE(climbSteps, 3);
  int climbClips = 0;
  for (const json& l : Lines("sound")) climbClips += l["clip"] == "Climb1" || l["clip"] == "Climb2";
  EXPECT_EQ(climbClips, climbSteps);
}

struct DescentCase {
  const char* name;
  const char* start;
  const char* script;  // from 0.5 s, down to the ground by 6 s
  bool byLook;         // the speed comes from the look (else crouch held)
};

class Descents : public LadderCourse, public ::testing::WithParamInterface<DescentCase> {};

TEST_P(Descents, TheBodyClimbsDownUnhurtAndLeavesAtTheBottomWithAShortLanding) {
  const DescentCase& c = GetParam();
  float vy = 0, expected = 0;
  double leftAt = -1, landStart = 0;
  Play(std::string("at 0 send Course StartAt \"") + c.start + "\"\n" + c.script +
           "at 6 axis Joystick Move Y -1\nat 7 axis Joystick Move Y 0\n",
       8.0f, [&] {
         if (std::fabs(engine::Time::unscaledTime() - 2.5) < 0.009) {
           vy = body->velocity().y;
           expected = c.byLook ? LookClimbSpeed() : -0.75f * walker->climbSpeed;
         }
         if (leftAt < 0 && !walker->climbing && engine::Time::unscaledTime() > 5) {
           leftAt = engine::Time::time();
           landStart = walker->landStartTime;
         }
       });
  EXPECT_LT(expected, -1.0f);
  EXPECT_NEAR(vy, expected, 0.05f);
  const auto off = ClimbTimes(false);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_GT(off[0], 6.0) << "still on the ladder at the bottom until walking out";
  // Leaving: a landing a quarter of a second ahead, so no jump at once.
  EXPECT_NEAR(landStart, leftAt + 0.25, 0.021);
  EXPECT_NEAR(Pos().y, 1, 0.05f);
  EXPECT_LT(Pos().z, -3.5f);
  ExpectNoHarm();
  EXPECT_FLOAT_EQ(player->GetComponent<game::FPSPlayer>()->hitPoints, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Ladder, Descents,
    ::testing::Values(
        // Backing off the tower's edge onto the ladder, then down with crouch held.
        DescentCase{"CrouchHeldFromTheTop", "Ladder Top",
                    "at 0.5 axis Joystick Move Y -1\nat 1.1 axis Joystick Move Y 0\n"
                    "at 1.3 press Crouch\nat 5.0 release Crouch\n",
                    false},
        // Caught 6.5 m up in mid-air, then down looking down while pushing on:
        // the ladder ends the fall, so the ground below deals nothing.
        DescentCase{"LookingDownFromHighUp", "On Ladder",
                    "at 0.5 axis Mouse Y -1\nat 0.8 axis Mouse Y 0\n"
                    "at 1.0 axis Joystick Move Y 1\nat 5.5 axis Joystick Move Y 0\n",
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LadderCourse, WithoutMovingJumpClimbsAndCrouchDescendsAndNothingFalls) {
  std::vector<float> vy;
  Play(
      "at 0 send Course StartAt \"Ladder Middle\"\n"
      "at 1.0 press Jump\nat 1.5 release Jump\n"
      "at 2.0 press Crouch\nat 2.5 release Crouch\n",
      3.0f, [&] { vy.push_back(body->velocity().y); });
  auto at = [&](double t) { return vy[size_t(t * 60 + 0.5) - 1]; };
  const float s = walker->climbSpeed;
  EXPECT_NEAR(at(0.9), 0, 1e-3f) << "hanging still: no gravity";
  EXPECT_NEAR(at(1.3), 0.75f * s, 1e-3f) << "a jump press is no jump";
  EXPECT_NEAR(at(1.8), 0, 1e-3f);
  EXPECT_NEAR(at(2.3), -0.75f * s, 1e-3f);
  EXPECT_NEAR(at(2.9), 0, 1e-3f);
  EXPECT_FALSE(walker->jumping);
  EXPECT_FALSE(body->useGravity);
  EXPECT_EQ(walker->StanceName(), std::string("stand")) << "crouch held on a ladder does not crouch";
  EXPECT_NEAR(Pos().y, 4.5f, 0.05f) << "up and down by the same way";
  EXPECT_TRUE(Lines("landed").empty());
}

TEST_F(LadderCourse, ARunningJumpOntoTheLadderIsCaughtAndTheBodyHoldsWhereTheStickIsLetGo) {
  float caughtY = 0, heldY = 0;
  std::vector<float> vy;
  Play(
      "at 0 send Course StartAt \"Ladder Run-Up\"\n"
      "at 0.5 axis Joystick Move Y 1\nat 0.6 press Sprint\nat 0.8 release Sprint\n"
      "at 1.55 press Jump\nat 1.65 release Jump\n"
      "at 1.9 axis Joystick Move Y 0\n",
      3.0f, [&] {
        const double t = engine::Time::unscaledTime();
        if (std::fabs(t - 2.2) < 0.009) caughtY = Pos().y;
        if (t > 2.2) vy.push_back(body->velocity().y);
        heldY = Pos().y;
      });
  const auto on = ClimbTimes(true);
  ASSERT_EQ(on.size(), 1u);
  EXPECT_GT(on[0], 1.55) << "caught in the air";
  // The jump and the sprint end on the ladder, as on the ground.
  const auto sprint = Lines("sprint");
  ASSERT_EQ(sprint.size(), 2u);
  EXPECT_TRUE(sprint[0]["active"].get<bool>());
  EXPECT_FALSE(sprint[1]["active"].get<bool>());
  EXPECT_LE(sprint[1]["t"].get<double>(), on[0] + 0.05);
  EXPECT_FALSE(walker->jumping);
  for (float v : vy) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(heldY, caughtY);
  EXPECT_LT(heldY, 3.0f) << "not carried up the ladder at take-off speed";
  ExpectNoHarm();
}

TEST_F(LadderCourse, AJumpPressJustOffTheLadderIsRefusedUntilReleasedAndTheLandingIsOver) {
  // Down the ladder with crouch held, out backwards at the bottom, jump pressed
  // at once and held, then pressed again a second later.
  float earlyTop = 0, lateTop = 0;
  Play(
      "at 0 send Course StartAt \"Ladder Middle\"\n"
      "at 0.5 press Crouch\nat 2.5 release Crouch\n"
      "at 2.6 axis Joystick Move Y -1\nat 3.0 axis Joystick Move Y 0\n"
      "at 3.2 press Jump\nat 4.2 release Jump\n"
      "at 4.5 press Jump\nat 4.6 release Jump\n",
      5.2f, [&] {
        const double t = engine::Time::unscaledTime();
        float& top = t < 4.4 ? earlyTop : lateTop;
        if (t > 3.0) top = std::max(top, body->velocity().y);
      });
  const auto off = ClimbTimes(false);
  ASSERT_EQ(off.size(), 1u);
  // The first press falls within the landing that leaving began.
  ASSERT_GT(3.2, off[0]);
  ASSERT_LT(3.2, off[0] + 0.25 + walker->antiBunnyHopFactor);
  EXPECT_LT(earlyTop, 0.5f) << "held through the landing, the press never becomes a jump";
  EXPECT_GT(lateTop, 5.0f) << "a fresh press takes off";
}

TEST_F(LadderCourse, TheWeaponIsPutAwayOnTheLadderAndComesBackOffIt) {
  auto* weapons = w.Find("Players/PlayerRig/Camera Object/Weapon Rig")->GetComponent<game::PlayerWeapons>();
  auto* aim = player->GetComponent<game::Ironsights>();
  ASSERT_TRUE(weapons && aim);
  bool hiddenOnLadder = true, shownOff = true;
  float climbMove = 0;
  Play(
      "at 0 send Course StartAt \"Ladder Middle\"\n"
      "at 2.5 press Fire\nat 2.6 release Fire\n"
      "at 3.0 press Crouch\nat 4.2 release Crouch\n"
      "at 4.3 axis Joystick Move Y -1\nat 4.8 axis Joystick Move Y 0\n"
      "at 6.0 press Fire\nat 6.1 release Fire\n",
      6.5f, [&] {
        const double t = engine::Time::unscaledTime();
        game::WeaponBehavior* held = weapons->CurrentWeaponBehaviorComponent;
        if (t > 1 && t < 4) {
          hiddenOnLadder = hiddenOnLadder && walker->hideWeapon && held && !held->canShoot;
          climbMove = aim->climbMove;
        }
        if (t > 5.5) shownOff = shownOff && !walker->hideWeapon && aim->climbMove == 0;
      });
  EXPECT_TRUE(hiddenOnLadder);
  EXPECT_FLOAT_EQ(climbMove, -0.4f) << "a gun is held low";
  EXPECT_TRUE(shownOff);
  const auto off = ClimbTimes(false);
  ASSERT_EQ(off.size(), 1u);
  const auto shots = Lines("weapon_shot");
  ASSERT_EQ(shots.size(), 1u) << "the press on the ladder fires nothing";
  EXPECT_GT(shots[0]["t"].get<double>(), off[0]);
}

TEST_F(LadderCourse, ASteadyClimbWithItsStepsAllocatesNothing) {
  const alloccount::CountLibraryAllocations libraryHooks;
  auto* steps = w.Find("Players/PlayerRig/Camera Object")->GetComponent<game::Footsteps>();
  // Settled once the course's platform has set off (its first move grows the
  // physics world's write-back list).
  Play("at 0 send Course StartAt \"Ladder Middle\"\nat 0.2 axis Joystick Move Y 1\n", 2.5f,
       [&] { steps->FootstepSfx(); });
  int frame = 0;
  // Measured untraced: a trace line names its object by path, built as text.
  engine::trace::Close();
  const long n = alloccount::Measure([&] {
    Play("", 2.0f, [&] {
      if (++frame % 20 == 0) steps->FootstepSfx();
    });
  });
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(walker->climbing) << "still on the ladder";
  EXPECT_GT(body->velocity().y, 0.1f) << "and climbing";
}

struct SilenceCase {
  const char* name;
  bool playClimbingAudio;
  bool climbSounds;  // the rig keeps its climbing sounds
  bool heard;
};

class ClimbSteps : public LadderCourse, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(ClimbSteps, ASilentLadderOrNoClimbingSoundsGiveNoStepsOnTheLadder) {
  const SilenceCase& c = GetParam();
  ladder->playClimbingAudio = c.playClimbingAudio;
  auto* steps = w.Find("Players/PlayerRig/Camera Object")->GetComponent<game::Footsteps>();
  if (!c.climbSounds) steps->climbSounds.clear();
  bool silenced = false;
  Play(
      "at 0 send Course StartAt \"Ladder Foot\"\n"
      "at 0.5 axis Mouse Y 1\nat 0.8 axis Mouse Y 0\n"
      "at 1.0 axis Joystick Move Y 1\nat 3.0 axis Joystick Move Y -1\nat 5.0 axis Joystick Move Y 0\n",
      5.5f, [&] { silenced = silenced || walker->noClimbingSfx; });
  ASSERT_EQ(ClimbTimes(false).size(), 1u) << "up, then back down and off";
  int climbSteps = 0, groundSteps = 0;
  for (const json& l : Lines("footstep")) (l["surface"] == "Climb" ? climbSteps : groundSteps)++;
  EXPECT_EQ(climbSteps > 0, c.heard);
  EXPECT_GT(groundSteps, 0) << "the walk to the ladder sounds either way";
  EXPECT_EQ(silenced, !c.playClimbingAudio);
  EXPECT_FALSE(walker->noClimbingSfx) << "leaving the ladder lifts the silence";
}

INSTANTIATE_TEST_SUITE_P(Ladder, ClimbSteps,
                         ::testing::Values(SilenceCase{"Sounding", true, true, true},
                                           SilenceCase{"SilentLadder", false, true, false},
                                           SilenceCase{"NoClimbingSounds", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
