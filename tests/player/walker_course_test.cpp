// Scripted runs on the movement course: the shipped course scene and player
// rig, driven by run scripts pressing the named inputs; what happened is read
// from the run trace and the walker's published state.
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/course_fixture.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using namespace engine;
using game::FPSRigidBodyWalker;
using nlohmann::json;

namespace {

using WalkerCourse = zorn_test::WalkerCourse;

TEST_F(WalkerCourse, JumpSpeedIsRescaledByTheCapsuleAndTakesOffAtItsRootSpeed) {
  Play("at 0 send Course StartAt \"Open Field\"\nat 1.0 press Jump\nat 1.1 release Jump\n", 1.0f);
  EXPECT_NEAR(walker->jumpSpeed, 4 / 1.12f, 1e-3f);
  ASSERT_TRUE(walker->grounded);
  // Take-off, then the fall at twice the world's gravity.
  std::vector<float> vy;
  Play("", 0.6f, [&] { vy.push_back(body->velocity().y); });
  float top = 0;
  for (float v : vy) top = std::max(top, v);
  const float g = std::fabs(Physics::gravity().y);
  EXPECT_NEAR(top, std::sqrt(2 * walker->jumpSpeed * g), 0.4f);
  // Over 0.1 s in mid-air the climb slows by 2 g x 0.1 s.
  EXPECT_NEAR(vy[12] - vy[18], 2 * g * 0.1f, 0.25f);
}

TEST_F(WalkerCourse, WalksAtFourAndSprintsAtNineUntilTheStaminaRunsOut) {
  std::vector<double> sampled;
  float walkSpeed = 0, sprintSpeed = 0;
  Play(
      "at 0 send Course StartAt \"Open Field\"\n"
      "at 0.5 axis Joystick Move Y 1\n"
      "at 3.0 press Sprint\n",
      10.5f, [&] {
        const double t = Time::unscaledTime();
        if (std::fabs(t - 2.9) < 0.009) walkSpeed = Speed();
        if (std::fabs(t - 5.0) < 0.009) sprintSpeed = Speed();
      });
  EXPECT_NEAR(walkSpeed, 4, 0.15f);
  EXPECT_NEAR(sprintSpeed, 9, 0.25f);
  const auto sprint = Lines("sprint");
  ASSERT_EQ(sprint.size(), 2u);
  EXPECT_TRUE(sprint[0]["active"].get<bool>());
  EXPECT_FALSE(sprint[1]["active"].get<bool>());
  // Five seconds of stamina, give or take a step.
  EXPECT_NEAR(sprint[1]["t"].get<double>() - sprint[0]["t"].get<double>(), 5.0, 0.05);
  EXPECT_LE(sprint[1]["stamina"].get<float>(), 0.0f);
  // Out of breath: the catch-breath sound, once, as the stamina runs out.
  std::vector<double> breaths;
  for (const auto& s : Lines("sound"))
    if (s["clip"] == "CatchBreath") breaths.push_back(s["t"].get<double>());
  ASSERT_EQ(breaths.size(), 1u);
  EXPECT_NEAR(breaths[0], sprint[1]["t"].get<double>(), 0.05);
  // Empty: nothing comes back until three seconds after the sprint stopped,
  // then all of it at once.
  const double stop = sprint[1]["t"].get<double>();
  Play("", 0.0f);
  EXPECT_LT(walker->staminaForSprintAmt, 0.1f) << "at " << Time::unscaledTime() << " after a stop at " << stop;
  Play("", float(stop + 3.1 - Time::unscaledTime()));
  EXPECT_EQ(walker->staminaForSprintAmt, walker->staminaForSprint);
}

struct SprintCase {
  const char* name;
  game::sprintType mode;
  float hold;          // seconds the sprint button is held
  bool sprintingAfter;  // still sprinting a second after the release
};

class SprintModes : public WalkerCourse, public ::testing::WithParamInterface<SprintCase> {};

TEST_P(SprintModes, ATapOrAHoldStartsAndEndsSprintByTheMode) {
  const SprintCase& c = GetParam();
  walker->sprintMode = c.mode;
  const std::string script = "at 0 send Course StartAt \"Open Field\"\nat 0.5 axis Joystick Move Y 1\n"
                             "at 1.0 press Sprint\nat " +
                             std::to_string(1.0f + c.hold) + " release Sprint\n";
  Play(script, 2.0f + c.hold + 1.0f);
  EXPECT_EQ(walker->canRun, c.sprintingAfter);
  const auto sprint = Lines("sprint");
  ASSERT_GE(sprint.size(), 1u);
  EXPECT_NEAR(sprint[0]["t"].get<double>(), 1.0, 0.05) << "sprint starts on the press in every mode";
}

INSTANTIATE_TEST_SUITE_P(Walker, SprintModes,
                         ::testing::Values(SprintCase{"BothTap", game::sprintType::both, 0.3f, true},
                                           SprintCase{"BothHold", game::sprintType::both, 1.0f, false},
                                           SprintCase{"HoldTap", game::sprintType::hold, 0.3f, false},
                                           SprintCase{"ToggleHold", game::sprintType::toggle, 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerCourse, ACrouchPressDuringTheDelayWaitsForItOrIsDroppedOnRelease) {
  // Crouch at 1.0; a second press at 1.2 is held past the delay: it stands at 1.57.
  // A third press at 2.5 crouches; a fourth at 2.7 is let go at 2.9: dropped.
  Play(
      "at 0 send Course StartAt \"Open Field\"\n"
      "at 1.0 press Crouch\nat 1.1 release Crouch\n"
      "at 1.2 press Crouch\nat 1.8 release Crouch\n"
      "at 2.5 press Crouch\nat 2.6 release Crouch\n"
      "at 2.7 press Crouch\nat 2.9 release Crouch\n",
      4.0f);
  const auto stance = Lines("stance");
  ASSERT_EQ(stance.size(), 3u);
  EXPECT_EQ(stance[0]["stance"], "crouch");
  EXPECT_NEAR(stance[0]["t"].get<double>(), 1.0, 0.02);
  EXPECT_EQ(stance[1]["stance"], "stand");
  EXPECT_NEAR(stance[1]["t"].get<double>(), 1.0 + 0.57, 0.03);
  EXPECT_EQ(stance[2]["stance"], "crouch");
  EXPECT_TRUE(walker->crouched);
}

struct UnCrouchCase {
  const char* name;
  const char* script;  // crouches at 0.5, then makes it stand without crouch held
  double recrouch;     // when a later crouch press takes; 0: none is made
};

class UnCrouches : public WalkerCourse, public ::testing::WithParamInterface<UnCrouchCase> {};

TEST_P(UnCrouches, StandingUpBySprintOrSwimEasesTheViewUpAndRestartsTheCrouchDelay) {
  const UnCrouchCase& c = GetParam();
  float dampAtStand = -1;
  bool wasCrouched = false;
  Play(std::string("at 0 send Course StartAt \"Open Field\"\nat 0.5 press Crouch\nat 0.6 release Crouch\n") + c.script,
       4.0f, [&] {
         if (wasCrouched && !walker->crouched && dampAtStand < 0) dampAtStand = walker->camDampSpeed;
         wasCrouched = walker->crouched;
       });
  EXPECT_FLOAT_EQ(dampAtStand, 0.2f) << "the view rises at the standing pace";
  const auto stance = Lines("stance");
  ASSERT_GE(stance.size(), 2u);
  EXPECT_EQ(stance[0]["stance"], "crouch");
  EXPECT_EQ(stance[1]["stance"], "stand");
  if (c.recrouch == 0) return;
  ASSERT_EQ(stance.size(), 3u);
  EXPECT_EQ(stance[2]["stance"], "crouch");
  EXPECT_NEAR(stance[2]["t"].get<double>(), c.recrouch, 0.03);
}

INSTANTIATE_TEST_SUITE_P(
    Walker, UnCrouches,
    ::testing::Values(
        // A tap of sprint while walking stands the body up, and so does every
        // frame of sprint after it with crouch let go: a crouch pressed at 1.7
        // waits the delay from there.
        UnCrouchCase{"Sprint",
                     "at 1 axis \"Joystick Move Y\" 1\nat 1.5 press Sprint\nat 1.6 release Sprint\n"
                     "at 1.7 axis \"Joystick Move Y\" 0\nat 1.7 press Crouch\nat 2.5 release Crouch\n",
                     1.7 + 0.57},
        UnCrouchCase{"Swim", "at 1.5 send Course StartAt \"Pool Bottom\"\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerCourse, StandingUpUnderTheLowCeilingFailsAndTheBodyStaysCrouched) {
  Play(
      "at 0 send Course StartAt \"Before Ceiling\"\n"
      "at 0.5 press Crouch\nat 0.6 release Crouch\n"
      "at 1.5 axis Joystick Move Y 1\nat 3.5 axis Joystick Move Y 0\n"
      "at 4.0 press Crouch\nat 4.1 release Crouch\n",
      5.0f);
  EXPECT_GT(Pos().z, 6.0f) << "walked in under the ceiling";
  EXPECT_TRUE(walker->crouched);
  const auto stance = Lines("stance");
  ASSERT_EQ(stance.size(), 1u);
  EXPECT_EQ(stance[0]["stance"], "crouch");
}

struct ObstacleCase {
  const char* name;
  const char* start;
  bool climbed;
};

class Obstacles : public WalkerCourse, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(Obstacles, TheStepAndKerbAreClimbedAndTheLedgeIsNot) {
  const ObstacleCase& c = GetParam();
  const std::string script = std::string("at 0 send Course StartAt \"") + c.start +
                             "\"\nat 0.5 axis Joystick Move Y 1\n";
  Play(script, 3.5f);
  // The obstacles run from z 5 to 7.
  if (c.climbed) {
    EXPECT_GT(Pos().z, 5.5f);
  } else {
    EXPECT_LT(Pos().z, 5.0f);
    EXPECT_LT(Pos().y, 1.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(Walker, Obstacles,
                         ::testing::Values(ObstacleCase{"Step", "Before Step", true},
                                           ObstacleCase{"Kerb", "Before Kerb", true},
                                           ObstacleCase{"Ledge", "Before Ledge", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerCourse, AWallAheadStopsForwardInputButLetsTheBodyBackAway) {
  // Pressing on against the ledge's face: the wall probe lets only backward
  // input through, so the forward push is dropped instead of driving the body
  // into the wall.
  int pushedFrames = 0, blockedFrames = 0;
  Play("at 0 send Course StartAt \"Before Ledge\"\nat 0.5 axis Joystick Move Y 1\nat 3.5 axis Joystick Move Y -1\n",
       3.5f, [&] {
         if (Time::unscaledTime() < 2.5) return;  // time to reach the face
         ++pushedFrames;
         if (walker->inputY == 0) ++blockedFrames;
       });
  EXPECT_EQ(blockedFrames, pushedFrames);
  EXPECT_LT(Speed(), 0.2f) << "standing at the face";
  const float atFace = Pos().z;
  Play("", 1.0f);
  EXPECT_LT(walker->inputY, 0.0f);
  EXPECT_LT(Pos().z, atFace - 1.0f) << "backed away from the wall";
}

TEST_F(WalkerCourse, JustOffTheGroundEvenALooseCrateAheadStopsForwardInput) {
  // A crate with a body of its own, too tall to jump onto, in the way of the walk.
  GameObject* crate = w.CreateObject("Crate");
  crate->transform().SetPosition({-35, 1.5f, -63.2f});
  crate->AddComponent<BoxCollider>()->size = {2, 3, 1};
  crate->AddComponent<Rigidbody>()->isKinematic = true;
  int groundFrames = 0, groundPassed = 0, airFrames = 0, airBlocked = 0;
  Play("at 0 send Course StartAt \"Open Field\"\nat 0.5 axis \"Joystick Move Y\" 1\nat 2 press Jump\n"
       "at 2.1 release Jump\n",
       2.8f, [&] {
         if (Time::unscaledTime() < 1.5) return;  // time to reach the crate
         if (walker->grounded && !walker->jumping) {
           ++groundFrames;
           if (walker->inputY > 0.9f) ++groundPassed;
         } else if (!walker->grounded && Time::time() < walker->airTime + 0.45) {
           ++airFrames;
           if (walker->inputY == 0) ++airBlocked;
         }
       });
  EXPECT_EQ(groundPassed, groundFrames) << "on the ground a loose body ahead does not stop the walk";
  EXPECT_GT(airFrames, 10) << "the jump left the ground";
  // The first step in the air goes by the ground's rule: it notes the time of leaving after.
  EXPECT_GE(airBlocked, airFrames - 1) << "in the air it does";
  EXPECT_LT(Pos().z, -63.2f - 0.5f) << "and the body stayed on its side of the crate";
}

struct FallCase {
  const char* name;
  const char* start;  // the top of a tower of this height
  float drop;
  bool hurt;
  bool water = false;  // lands in the pool
};

class Falls : public WalkerCourse, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Falls, FallDamageIsTwicePerMetreFallenAboveFiveAndAHalf) {
  const FallCase& c = GetParam();
  Play(std::string("at 0 send Course StartAt \"") + c.start +
           "\"\nat 0.5 axis Joystick Move Y 1\nat 1.5 axis Joystick Move Y 0\n",
       5.0f);
  const auto landed = Lines("landed");
  ASSERT_FALSE(landed.empty());
  for (size_t i = 0; i + 1 < landed.size(); ++i) EXPECT_LT(landed[i]["fall"].get<float>(), 0.5f) << "settling on the spot";
  const float fall = landed.back()["fall"].get<float>();
  const float damage = landed.back()["damage"].get<float>();
  // The fall counts from where the ground probe loses the tower's edge, the
  // body already rolling over it, down to the ground.
  EXPECT_GT(fall, c.drop - 0.5f);
  EXPECT_LE(fall, c.drop);
  EXPECT_FLOAT_EQ(damage, c.hurt ? 2 * fall : 0.0f);
  EXPECT_EQ(landed.back()["water"].get<bool>(), c.water);
  EXPECT_FLOAT_EQ(player->GetComponent<game::FPSPlayer>()->hitPoints, 100 - damage);
}

INSTANTIATE_TEST_SUITE_P(Walker, Falls,
                         ::testing::Values(FallCase{"FiveAndAHalf", "Tower Low", 5.5f, false},
                                           FallCase{"Eight", "Tower High", 8, true},
                                           // Into the pool the fall ends as the body floats, its middle near the
                                           // surface 2.5 m up: some 6.5 m below its middle on the tower.
                                           FallCase{"EightIntoWater", "Tower Pool", 6.8f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DropCase {
  const char* name;
  const char* start;  // at rest in the open, this far above standing height
  float fall;
  float damage;
};

class Drops : public WalkerCourse, public ::testing::WithParamInterface<DropCase> {};

// From rest in the open the fall is the whole drop to where the body stands,
// whatever the physics step's timing, and the threshold is a strict bound.
TEST_P(Drops, AFallFromRestCountsTheWholeDropAndHurtsOnlyPastTheLimit) {
  const DropCase& c = GetParam();
  Play(std::string("at 0 send Course StartAt \"") + c.start + "\"\n", 2.0f);
  const auto landed = Lines("landed");
  ASSERT_FALSE(landed.empty());
  EXPECT_NEAR(landed.back()["fall"].get<float>(), c.fall, 0.03f);
  EXPECT_NEAR(landed.back()["damage"].get<float>(), c.damage, 0.1f);
  EXPECT_EQ(landed.back()["damage"].get<float>() > 0, c.damage > 0);
  EXPECT_NEAR(player->GetComponent<game::FPSPlayer>()->hitPoints, 100 - c.damage, 0.1f);
  EXPECT_NEAR(Pos().y, 1.0f, 0.05f) << "standing on the ground";
  // The landing hurts as any hit does, named as a fall.
  const auto hurts = Lines("player_damage");
  ASSERT_EQ(hurts.size(), c.damage > 0 ? 1u : 0u);
  for (const auto& h : hurts) {
    EXPECT_EQ(h["source"], "fall");
    EXPECT_EQ(h["how"], "fall");
    EXPECT_NEAR(h["amount"].get<float>(), c.damage, 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(Walker, Drops,
                         ::testing::Values(DropCase{"Eight", "Drop Eight", 8, 16},
                                           DropCase{"FiveAndAHalf", "Drop Five And A Half", 5.5f, 0},
                                           DropCase{"ACentimetreMore", "Drop Just Over", 5.51f, 11.02f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

struct PaceCase {
  const char* name;
  const char* posture;  // script lines before the walk
  const char* x;        // stick deflection
  const char* y;
  float speed;          // settled ground speed, m/s
};

class Paces : public WalkerCourse, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(Paces, EachPostureAndDirectionSettlesAtItsShareOfTheWalk) {
  const PaceCase& c = GetParam();
  Play(std::string("at 0 send Course StartAt \"Field Centre\"\n") + c.posture + "at 2 axis \"Joystick Move X\" " + c.x +
           "\nat 2 axis \"Joystick Move Y\" " + c.y + "\n",
       5.0f);
  EXPECT_NEAR(Speed(), c.speed, 0.1f);
  EXPECT_TRUE(walker->grounded);
}

// Crouched the speed drops to 0.55 of the walk; prone the crouch share and
// the prone share (0.45) both apply, as the camera sits below standing height.
INSTANTIATE_TEST_SUITE_P(
    Walker, Paces,
    ::testing::Values(PaceCase{"Forward", "", "0", "1", 4.0f}, PaceCase{"Backward", "", "0", "-1", 4 * 0.6f},
                      PaceCase{"Strafe", "", "1", "0", 4 * 0.8f},
                      PaceCase{"Crouched", "at 0.5 press Crouch\nat 0.6 release Crouch\n", "0", "1", 4 * 0.55f},
                      PaceCase{"Prone", "at 1.0 press Prone\nat 1.1 release Prone\n", "0", "1", 4 * 0.55f * 0.45f},
                      PaceCase{"ProneBackward", "at 1.0 press Prone\nat 1.1 release Prone\n", "0", "-1",
                               4 * 0.55f * 0.45f * 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
  const char* name;
  const char* start;
  float higherThan;  // the body got at least this far above its start
  float lowerThan;   // and never this far (the steep face rises 4.1 m)
};

class Slopes : public WalkerCourse, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, TheRampIsWalkedUpAndTheSteepSlopeSlidesTheBodyBack) {
  const SlopeCase& c = GetParam();
  float top = -1e9f;
  Play(std::string("at 0 send Course StartAt \"") + c.start +
           "\"\nat 0.5 axis \"Joystick Move Y\" 1\nat 3.5 axis \"Joystick Move Y\" 0\n",
       3.5f, [&] { top = std::max(top, Pos().y - 1); });
  EXPECT_GT(top, c.higherThan);
  EXPECT_LT(top, c.lowerThan);
  if (c.lowerThan < 2) {
    // Left alone on the face, it slides back to where the slope meets the
    // ground (z 8), wedged between the two.
    Play("", 2.0f);
    EXPECT_LT(Pos().y - 1, std::min(top - 0.2f, 0.4f));
    EXPECT_LT(Pos().z, 8.0f);
    EXPECT_TRUE(walker->grounded);
  }
}

INSTANTIATE_TEST_SUITE_P(Walker, Slopes,
                         ::testing::Values(SlopeCase{"Ramp", "Before Ramp", 1.0f, 99},
                                           SlopeCase{"SteeperThanTheLimit", "Before Slope", -1, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });
