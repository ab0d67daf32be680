// One frame of the player rig climbing the movement course's ladder: the
// ladder's volume holding the body every physics step, the walker's climb
// by the look, the climbing steps. The look is pitched so that the climb
// holds its height while the body pushes on, so it never runs out of ladder.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "player/course_start.h"
#include "player/footsteps.h"
#include "player/fps_rigid_body_walker.h"
#include "player/smooth_mouse_look.h"

namespace {

void BM_PlayerRigClimbing(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Application::SetAssetsPath(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
  if (!engine::Input::LoadDefaultBindings()) {
    state.SkipWithError("no input bindings");
    return;
  }
  engine::World w;
  if (!engine::SceneManager::Of(w).LoadSceneNow("MovementCourse")) {
    state.SkipWithError("MovementCourse scene did not load");
    return;
  }
  w.Frame(1.0f / 60);
  w.Find("Course")->GetComponent<game::CourseStart>()->StartAt("Ladder Middle");
  engine::GameObject* cam = w.Find("Players/PlayerRig/Camera Object");
  auto* steps = cam->GetComponent<game::Footsteps>();
  auto* walker = w.Find("Players/PlayerRig/Player")->GetComponent<game::FPSRigidBodyWalker>();
  // climbSpeed x 0.25 x pitch / 48 + 0.2 = 0: pushing on without rising.
  cam->GetComponent<game::SmoothMouseLook>()->rotationY = -0.2f * 48 / (0.25f * walker->climbSpeed);
  engine::Input::SetAxis("Joystick Move Y", 1);
  for (int i = 0; i < 60; ++i) w.Frame(1.0f / 60);
  int frame = 0;
  for (auto _ : state) {
    w.Frame(1.0f / 60);
    if (++frame % 20 == 0) steps->FootstepSfx();
  }
  if (!walker->climbing) state.SkipWithError("fell off the ladder");
  engine::Input::SetAxis("Joystick Move Y", 0);
}
BENCHMARK(BM_PlayerRigClimbing)->Iterations(3000);

}  // namespace
