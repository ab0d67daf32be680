// Leaning out on the course, with the lean collider out only while leaning
// and a wall beside the body keeping it upright, a head sphere on the body
// moving out with the lean; and the jump and landing
// sounds, chosen by the surface landed on.
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "player/camera_control.h"
#include "player/course_fixture.h"

using namespace engine;

namespace {

using WalkerCourse = zorn_test::WalkerCourse;

struct LeanCase {
  const char* name;
  const char* start;
  const char* button;
  float lean;  // the settled sideways offset of the view, right positive
};

class Leans : public WalkerCourse, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(Leans, TheViewLeansOutUnlessAWallIsThere) {
  const LeanCase& c = GetParam();
  Collider* leanCol = w.Find("Players/PlayerRig/Camera Object/Lean Collider")->GetComponent<Collider>();
  auto* control = w.Find("Players/PlayerRig/Camera Object/Main Camera")->GetComponent<game::CameraControl>();
  ASSERT_TRUE(leanCol && control);
  Play(std::string("at 0 send Course StartAt \"") + c.start + "\"\nat 1 press \"" + c.button + "\"\nat 2 release \"" +
           c.button + "\"\n",
       1.9f);
  EXPECT_NEAR(walker->leanPos, c.lean, 0.02f);
  EXPECT_EQ(leanCol->enabled(), c.lean != 0) << "the lean collider is out only while leaning";
  // The view follows the lean, sideways from the body.
  const Vector3 off = control->camPos - Pos();
  EXPECT_NEAR(glm::dot(off, player->transform().right()), c.lean, 0.05f);
  Play("", 1.0f);
  EXPECT_NEAR(walker->leanPos, 0.0f, 0.02f);
  EXPECT_FALSE(leanCol->enabled());
}

INSTANTIATE_TEST_SUITE_P(Walker, Leans,
                         ::testing::Values(LeanCase{"Left", "Field Centre", "Lean Left", -0.75f},
                                           LeanCase{"Right", "Field Centre", "Lean Right", 0.75f},
                                           // The tall tower is 0.2 m to the left of the body.
                                           LeanCase{"LeftIntoTheTower", "Beside Tower", "Lean Left", 0.0f},
                                           LeanCase{"RightAwayFromIt", "Beside Tower", "Lean Right", 0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerCourse, ASphereOnTheBodyMovesOutWithTheLeanWhileItIsOn) {
  // The rig carries none; a body that has one moves it sideways with the lean.
  auto* sphere = player->AddComponent<SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 0.3f;
  sphere->center = {0, 0.6f, 0};
  Play("at 0 send Course StartAt \"Field Centre\"\nat 1 press \"Lean Right\"\nat 2 release \"Lean Right\"\n"
       "at 3 press \"Lean Left\"\nat 4 release \"Lean Left\"\n",
       1.9f);
  EXPECT_FLOAT_EQ(sphere->center.x, walker->leanAmt);
  EXPECT_FLOAT_EQ(sphere->center.x, 0.75f);
  EXPECT_FLOAT_EQ(sphere->center.y, 0.6f) << "only the centre's x follows";
  Play("", 0.5f);
  EXPECT_FLOAT_EQ(sphere->center.x, 0);
  // Switched off, it stays where it is.
  sphere->SetEnabled(false);
  Play("", 1.5f);
  EXPECT_FLOAT_EQ(walker->leanAmt, -0.75f);
  EXPECT_FLOAT_EQ(sphere->center.x, 0);
}

struct LandingCase {
  const char* name;
  const char* start;
  const char* landing;  // the clip of the landing
};

class Landings : public WalkerCourse, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landings, AJumpSoundsOnceAndItsLandingBySurface) {
  const LandingCase& c = GetParam();
  Play(std::string("at 0 send Course StartAt \"") + c.start + "\"\nat 1 press Jump\nat 1.1 release Jump\n", 3.0f);
  std::vector<std::string> clips;
  for (const auto& s : Lines("sound")) {
    const std::string clip = s["clip"].get<std::string>();
    if (clip.find("Jump") != std::string::npos || clip.find("Land") != std::string::npos) clips.push_back(clip);
  }
  EXPECT_EQ(clips, (std::vector<std::string>{"Jump", c.landing}));
}

INSTANTIATE_TEST_SUITE_P(Walker, Landings,
                         ::testing::Values(LandingCase{"Dirt", "Field Centre", "LandDirt"},
                                           LandingCase{"Metal", "Tower High", "LandMetal"},
                                           LandingCase{"Stone", "On Ledge", "LandStone"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
