// The orbit view on the movement course: a tap of "Toggle Camera" swaps
// views, a hold orbits freely, a scoped weapon aims in first person, and the
// camera is never inside geometry nor behind it, wherever the body goes;
// and the third-person body stands up faster than the first-person view.
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "player/camera_control.h"
#include "player/course_fixture.h"
#include "player/smooth_mouse_look.h"
#include "player/weapon_links.h"

using namespace engine;
using game::CameraControl;

namespace {

class ThirdPerson : public zorn_test::WalkerCourse {
 protected:
  void SetUp() override {
    WalkerCourse::SetUp();
    camObj = w.Find("Players/PlayerRig/Camera Object");
    cam = w.Find("Players/PlayerRig/Camera Object/Main Camera");
    ASSERT_TRUE(camObj && cam);
    control = cam->GetComponent<CameraControl>();
    ASSERT_TRUE(control);
  }
  // How far the camera sits from the eyes.
  float Reach() const { return glm::length(cam->transform().position() - control->camPos); }
  static std::string Tap(float at) {
    return "at " + std::to_string(at) + " press \"Toggle Camera\"\nat " + std::to_string(at + 0.05f) +
           " release \"Toggle Camera\"\n";
  }
  GameObject* camObj = nullptr;
  GameObject* cam = nullptr;
  CameraControl* control = nullptr;
};

struct OrbitCase {
  const char* name;
  const char* start;
  const char* moves;  // script lines after the switch at 0.3 s
  float farthest;     // the camera got at least this far back at some time
  float nearest;      // and at most this near at some time
};

class OrbitCourse : public ThirdPerson, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(OrbitCourse, TheOrbitIsNeverInsideOrBehindGeometry) {
  const OrbitCase& c = GetParam();
  Play(std::string("at 0 send Course StartAt \"") + c.start + "\"\n" + Tap(0.3f) + c.moves, 0.5f);
  ASSERT_TRUE(control->thirdPersonActive);
  float farthest = 0, nearest = 1e9f, worst = 0;
  int inside = 0, hidden = 0;
  Play("", 6.0f, [&] {
    const Vector3 at = cam->transform().position();
    if (Physics::CheckSphere(at, 0.05f, control->clipMask, QueryTriggerInteraction::Ignore)) ++inside;
    RaycastHit hit;
    if (Physics::Linecast(control->camPos, at, hit, control->clipMask, QueryTriggerInteraction::Ignore)) {
      ++hidden;
      worst = std::max(worst, glm::length(at - hit.point));
    }
    farthest = std::max(farthest, Reach());
    nearest = std::min(nearest, Reach());
  });
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(hidden, 0) << "up to " << worst << " m behind a surface";
  EXPECT_TRUE(control->thirdPersonActive);
  EXPECT_GE(farthest, c.farthest);
  EXPECT_LE(nearest, c.nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, OrbitCourse,
    ::testing::Values(
        // Out in the open the orbit goes back to 0.65 of the longest zoom, looking down and up.
        OrbitCase{"OpenField", "Open Field",
                  "at 1 axis \"Mouse Y\" -1\nat 1.5 axis \"Mouse Y\" 0\nat 3 axis \"Mouse Y\" 1\nat 4 axis \"Mouse Y\" 0\n",
                  6.0f, 99},
        // Backed against the tall tower, turning all the way round.
        OrbitCase{"AgainstTheTower", "Tower Foot", "at 1 axis \"Mouse X\" 1.5\nat 5 axis \"Mouse X\" 0\n", 5.0f, 1.5f},
        // Crouched in under the low ceiling, looking down so that the orbit rises into it;
        // the orbit centre above the head is inside it too.
        OrbitCase{"UnderTheLowCeiling", "Before Ceiling",
                  "at 0.5 press Crouch\nat 0.6 release Crouch\nat 1 axis \"Joystick Move Y\" 1\nat 3 axis "
                  "\"Joystick Move Y\" 0\nat 3 axis \"Mouse Y\" -1\nat 3.5 axis \"Mouse Y\" 0\n"
                  "at 3.5 axis \"Mouse X\" 2\nat 5.5 axis \"Mouse X\" 0\n",
                  5.0f, 1.0f},
        // Prone under the low ceiling, the orbit lowered with the body, then looking down and round.
        OrbitCase{"ProneUnderTheLowCeiling", "Before Ceiling",
                  "at 1 press Prone\nat 1.1 release Prone\nat 1.5 axis \"Joystick Move Y\" 1\nat 5.5 axis "
                  "\"Joystick Move Y\" 0\nat 5.5 axis \"Mouse Y\" -1\nat 5.8 axis \"Mouse Y\" 0\n"
                  "at 5.8 axis \"Mouse X\" 2\nat 6.4 axis \"Mouse X\" 0\n",
                  5.0f, 2.0f},
        // Down the steep slope and over the step, the view following the walk.
        OrbitCase{"WalkingTheObstacles", "Before Step",
                  "at 1 axis \"Joystick Move Y\" 1\nat 2 axis \"Mouse X\" 1\nat 3 axis \"Mouse X\" 0\n", 3.0f, 99}),
    [](const auto& info) { return std::string(info.param.name); });

struct StanceCase {
  const char* name;
  const char* start;
  const char* posture;  // script lines after the switch at 0.3 s
  float share;          // of the orbit's height offset the posture adds
};

class OrbitStance : public ThirdPerson, public ::testing::WithParamInterface<StanceCase> {};

TEST_P(OrbitStance, ThePostureRaisesOrLowersTheWholeOrbit) {
  const StanceCase& c = GetParam();
  Play(std::string("at 0 send Course StartAt \"") + c.start + "\"\n" + Tap(0.3f) + c.posture, 3.5f);
  ASSERT_TRUE(control->thirdPersonActive);
  const float up = control->offset.y;
  ASSERT_GT(up, 0.0f);
  EXPECT_NEAR(control->stancePosAmt, up * c.share, 0.01f);
  // The centre of the orbit and the camera on it (the view is level) both move by it.
  EXPECT_NEAR(control->targetPos2.y - control->camPos.y, up * (1.25f + c.share), 0.01f);
  EXPECT_NEAR(cam->transform().position().y - control->camPos.y, up * (1 + c.share), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, OrbitStance,
    ::testing::Values(StanceCase{"Standing", "Open Field", "", 0},
                      StanceCase{"CrouchedStill", "Open Field", "at 0.5 press Crouch\nat 0.6 release Crouch\n", 0},
                      StanceCase{"CrouchedWalking", "Open Field",
                                 "at 0.5 press Crouch\nat 0.6 release Crouch\nat 1 axis \"Joystick Move Y\" 1\n", 0.5f},
                      StanceCase{"Prone", "Open Field", "at 1 press Prone\nat 1.1 release Prone\n", -0.7f},
                      StanceCase{"Swimming", "Pool Bottom", "", 0},
                      StanceCase{"SwimmingAiming", "Pool Bottom", "at 1 press Zoom\n", -0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThirdPerson, ATapSwapsViewsAndAHoldOrbitsWithoutTurningTheBody) {
  Play("at 0 send Course StartAt \"Open Field\"\n" + Tap(0.3f) +
           // A hold of the toggle orbits freely; the release after it keeps the orbit.
           "at 3.0 press \"Toggle Camera\"\nat 3.1 axis \"Mouse X\" 1.5\nat 3.6 axis \"Mouse X\" 0\n"
           "at 4.0 release \"Toggle Camera\"\n" +
           Tap(5.0f),
       2.5f);
  EXPECT_TRUE(control->thirdPersonActive);
  EXPECT_NEAR(Reach(), control->maxZoom * 0.65f, 0.5f) << "0.65 of the longest zoom";
  // The camera looks at the body from behind and above.
  EXPECT_GT(glm::dot(cam->transform().forward(), player->transform().forward()), 0.8f);
  const float yaw = player->transform().eulerAngles().y;
  Play("", 1.45f);
  EXPECT_TRUE(control->rotating);
  EXPECT_NEAR(DeltaAngle(yaw, player->transform().eulerAngles().y), 0.0f, 0.5f) << "the body keeps its heading";
  EXPECT_LT(glm::dot(cam->transform().forward(), player->transform().forward()), 0.5f) << "the camera went round";
  Play("", 0.6f);
  EXPECT_TRUE(control->thirdPersonActive) << "a long press is no tap";
  EXPECT_FALSE(control->rotating);
  Play("", 1.5f);
  EXPECT_FALSE(control->thirdPersonActive);
  EXPECT_LT(glm::length(cam->transform().localPosition()), 1e-3f) << "back at the eyes";
  EXPECT_FALSE(camObj->GetComponent<game::SmoothMouseLook>()->thirdPerson);
  // The first-person view looks where the orbit looked.
  EXPECT_GT(glm::dot(cam->transform().forward(), player->transform().forward()), 0.99f);
}

TEST_F(ThirdPerson, WalkingTurnsTheBodyToTheOrbitAndAScopedWeaponAimsInFirstPerson) {
  // Every weapon of the rig is scoped, so the one the inventory has in hand is.
  std::vector<game::HeldWeapon*> weapons;
  w.Find("Players/PlayerRig/Camera Object/Weapon Rig")->GetComponentsInChildren(weapons, true);
  ASSERT_FALSE(weapons.empty());
  for (game::HeldWeapon* weapon : weapons) weapon->fpZoomForTp = true;
  Play("at 0 send Course StartAt \"Open Field\"\n" + Tap(0.3f) +
           "at 1 axis \"Mouse X\" 1\nat 1.5 axis \"Mouse X\" 0\n"
           "at 2 axis \"Joystick Move Y\" 1\nat 3 axis \"Joystick Move Y\" 0\n"
           "at 4 press Zoom\nat 5 release Zoom\n",
       3.0f);
  EXPECT_TRUE(control->thirdPersonActive);
  // Half a second of turning at 4 degrees a frame, then a second of walking that way.
  EXPECT_NEAR(DeltaAngle(player->transform().eulerAngles().y, 120.0f), 0.0f, 3.0f);
  const Vector3 v = body->velocity();
  EXPECT_GT(v.x, 3.0f) << "walking along the view, to the east";
  Play("", 1.5f);
  EXPECT_FALSE(control->thirdPersonActive) << "aiming the scope";
  EXPECT_TRUE(control->tpScopeState);
  Play("", 1.0f);
  EXPECT_TRUE(control->thirdPersonActive) << "back out when the aim is let go";
  EXPECT_FALSE(control->tpScopeState);
}

struct StandUpCase {
  const char* name;
  bool thirdPerson;
  float rate;  // of the height factor, per second times four
};

class StandUps : public ThirdPerson, public ::testing::WithParamInterface<StandUpCase> {};

TEST_P(StandUps, StandingUpGrowsTheCapsuleAtTheViewsRate) {
  const StandUpCase& c = GetParam();
  auto* capsule = player->GetComponent<CapsuleCollider>();
  ASSERT_TRUE(capsule);
  Play(std::string("at 0 send Course StartAt \"Open Field\"\n") + (c.thirdPerson ? Tap(0.3f) : "") +
           "at 1 press Crouch\nat 1.1 release Crouch\nat 2 press Crouch\nat 2.1 release Crouch\n",
       1.9f);
  ASSERT_EQ(control->thirdPersonActive, c.thirdPerson);
  ASSERT_NEAR(capsule->height, walker->crouchingCapsuleHeight, 1e-4f);
  double rise = -1, stood = -1;
  Play("", 1.0f, [&] {
    if (rise < 0 && capsule->height > walker->crouchingCapsuleHeight + 1e-4f) rise = Time::time();
    if (stood < 0 && capsule->height >= walker->standingCapsuleheight - 1e-4f) stood = Time::time();
  });
  ASSERT_GT(rise, 0);
  ASSERT_GT(stood, 0);
  const float f = walker->playerHeightMod / 2.24f + 1;
  const float expected = (walker->standingCapsuleheight - walker->crouchingCapsuleHeight) / (c.rate * f * 4);
  // The first step of growth falls within a frame of the rise being seen.
  EXPECT_NEAR(stood - rise, expected - Time::fixedDeltaTime(), 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Camera, StandUps,
                         ::testing::Values(StandUpCase{"FirstPerson", false, 0.9f},
                                           StandUpCase{"ThirdPerson", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
