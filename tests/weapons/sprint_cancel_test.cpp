// What the weapon in hand does to a sprint: the shipped movement course with
// the rig's own weapons, sprinting forward on the open field while one more
// input comes in.
#include <nlohmann/json.hpp>

#include <string>

#include "player/course_fixture.h"
#include "player/fps_player.h"
#include "weapons/weapon_behavior.h"

namespace {

struct SprintCancelCase {
  const char* name;
  const char* action;  // script lines at 3 s, during the sprint
  bool canZoom;        // of the weapon in hand
  int bulletsLeft;     // magazine of the weapon in hand (-1: as it is)
  bool running;        // still running half a second later
  bool reloading;      // the weapon is reloading by then
};

class SprintCancels : public zorn_test::WalkerCourse, public ::testing::WithParamInterface<SprintCancelCase> {};

TEST_P(SprintCancels, TheWeaponInHandEndsTheSprintOrLetsItRun) {
  const SprintCancelCase& c = GetParam();
  auto* vitals = player->GetComponent<game::FPSPlayer>();
  ASSERT_TRUE(vitals);
  game::WeaponBehavior* weapon = nullptr;
  const std::string script = std::string("at 0 send Course StartAt \"Open Field\"\n"
                                         "at 0.5 axis Joystick Move Y 1\n"
                                         "at 1.0 press Sprint\n") +
                             c.action;
  bool ranBefore = false;
  Play(script, 3.5f, [&] {
    const double t = engine::Time::unscaledTime();
    if (!weapon && t > 2.5) {
      weapon = dynamic_cast<game::WeaponBehavior*>(vitals->currentWeapon());
      ASSERT_TRUE(weapon) << "a weapon is in hand";
      weapon->canZoom = c.canZoom;
      if (c.bulletsLeft >= 0) weapon->bulletsLeft = c.bulletsLeft;
      ranBefore = walker->canRun;
    }
  });
  ASSERT_TRUE(weapon);
  EXPECT_TRUE(ranBefore) << "sprinting before the action";
  EXPECT_EQ(walker->canRun, c.running);
  EXPECT_EQ(walker->sprintActive, c.running);
  EXPECT_EQ(weapon->reloading, c.reloading);
  const auto sprint = Lines("sprint");
  ASSERT_GE(sprint.size(), 1u);
  EXPECT_TRUE(sprint[0]["active"].get<bool>());
  if (!c.running) {
    ASSERT_EQ(sprint.size(), 2u);
    EXPECT_FALSE(sprint[1]["active"].get<bool>());
    EXPECT_NEAR(sprint[1]["t"].get<double>(), 3.0, 0.05) << "the sprint ends on the action";
  } else {
    EXPECT_EQ(sprint.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Walker, SprintCancels,
    ::testing::Values(
        SprintCancelCase{"Nothing", "", true, -1, true, false},
        SprintCancelCase{"FireHeld", "at 3.0 press Fire\n", true, -1, false, false},
        SprintCancelCase{"AimHeld", "at 3.0 press Zoom\n", true, -1, false, false},
        SprintCancelCase{"AimHeldNoZoom", "at 3.0 press Zoom\n", false, -1, true, false},
        SprintCancelCase{"StrafeOnly", "at 3.0 axis Joystick Move Y 0\nat 3.0 axis Joystick Move X 1\n", true, -1,
                         false, false},
        SprintCancelCase{"Backward", "at 3.0 axis Joystick Move Y -1\n", true, -1, false, false},
        SprintCancelCase{"ReloadHalfEmpty", "at 3.0 press Reload\nat 3.1 release Reload\n", true, 3, false, true},
        SprintCancelCase{"ReloadFull", "at 3.0 press Reload\nat 3.1 release Reload\n", true, -1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
