// A steady frame of the whole player rig on the course (walker step and
// frame work, look, camera, footsteps) allocates nothing.

#include <string>

#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "player/camera_control.h"
#include "player/course_fixture.h"
#include "player/footsteps.h"
#include "support/alloc_count.h"

namespace {

struct RigCase {
  const char* name;
  const char* start;
  bool orbit;    // the orbit view with its line-of-sight casts
  bool terrain;  // each step looks up the terrain's layer under the body
};

class RigFrames : public zorn_test::WalkerCourse, public ::testing::WithParamInterface<RigCase> {};

TEST_P(RigFrames, WalkingTurningAndFootstepsAllocateNothingOnceSettled) {
  const alloccount::CountLibraryAllocations libraryHooks;
  auto* steps = w.Find("Players/PlayerRig/Camera Object")->GetComponent<game::Footsteps>();
  ASSERT_TRUE(steps);
  w.Find("Players/PlayerRig/Camera Object/Main Camera")->GetComponent<game::CameraControl>()->thirdPersonActive =
      GetParam().orbit;
  // Round and round: moving, strafing and turning, with a footstep every
  // few frames as the walk animation would call it.
  Play(std::string("at 0 send Course StartAt \"") + GetParam().start +
           "\"\nat 0.2 axis Joystick Move Y 1\nat 0.2 axis Joystick Move X 0.5\n",
       2.0f, [&] { steps->FootstepSfx(); });
  engine::Input::SetAxis("Mouse X", 0.5f);
  engine::Input::SetAxis("Mouse Y", 0.1f);
  Play("", 0.5f);
  int frame = 0;
  // Measured untraced: a trace line names its object by path, built as text.
  engine::trace::Close();
  const long n = alloccount::Measure([&] {
    Play("", 2.0f, [&] {
      if (++frame % 20 == 0) steps->FootstepSfx();
    });
  });
  EXPECT_EQ(n, 0);
  EXPECT_GT(walker->speed, 3.9f) << "it really walked";
  EXPECT_TRUE(walker->grounded);
  EXPECT_EQ(steps->onTerrain, GetParam().terrain);
}

INSTANTIATE_TEST_SUITE_P(Player, RigFrames,
                         ::testing::Values(RigCase{"FirstPerson", "Open Field", false, false},
                                           RigCase{"Orbit", "Open Field", true, false},
                                           RigCase{"OnTheTerrain", "Terrain Grass", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
