// One frame of the whole player rig on the movement course: the walker's
// frame and physics-step work, the look, the camera (first person, or the
// orbit with its line of sight), the footsteps, and the course's physics.
// The body walks a tight circle on the open field, turning as it goes; or it
// climbs the course's ladder (the ladder's volume holding it every physics
// step, the climb by the look, the climbing steps).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "player/camera_control.h"
#include "player/course_start.h"
#include "player/footsteps.h"
#include "player/fps_rigid_body_walker.h"
#include "player/smooth_mouse_look.h"

namespace fs = std::filesystem;

namespace {

// The course with its rig, after its first frame, the body at `start`.
bool LoadCourse(benchmark::State& state, engine::World& w, const char* start) {
  engine::Log::SetEcho(false);
  if (!engine::Input::LoadDefaultBindings()) {
    state.SkipWithError("no input bindings");
    return false;
  }
  if (!engine::SceneManager::Of(w).LoadSceneNow("MovementCourse")) {
    state.SkipWithError("MovementCourse scene did not load");
    return false;
  }
  w.Frame(1.0f / 60);
  w.Find("Course")->GetComponent<game::CourseStart>()->StartAt(start);
  return true;
}

// Frames with a footstep every twentieth, as the walk animation would call it.
void StepFrames(benchmark::State& state, engine::World& w) {
  auto* steps = w.Find("Players/PlayerRig/Camera Object")->GetComponent<game::Footsteps>();
  int frame = 0;
  for (auto _ : state) {
    w.Frame(1.0f / 60);
    if (++frame % 20 == 0) steps->FootstepSfx();
  }
}

}  // namespace

static void BM_PlayerRigFrame(benchmark::State& state) {
  engine::World w;
  if (!LoadCourse(state, w, "Open Field")) return;
  w.Find("Players/PlayerRig/Camera Object/Main Camera")->GetComponent<game::CameraControl>()->thirdPersonActive =
      state.range(0) != 0;
  engine::Input::SetAxis("Joystick Move Y", 1);
  engine::Input::SetAxis("Mouse X", 0.5f);
  for (int i = 0; i < 120; ++i) w.Frame(1.0f / 60);  // up to speed, the orbit drawn out
  StepFrames(state, w);
  engine::Input::SetAxis("Joystick Move Y", 0);
  engine::Input::SetAxis("Mouse X", 0);
}
BENCHMARK(BM_PlayerRigFrame)->ArgName("orbit")->Arg(0)->Arg(1)->Iterations(3000);

static void BM_PlayerRigClimbing(benchmark::State& state) {
  engine::World w;
  if (!LoadCourse(state, w, "Ladder Middle")) return;
  auto* walker = w.Find("Players/PlayerRig/Player")->GetComponent<game::FPSRigidBodyWalker>();
  // climbSpeed x 0.25 x pitch / 48 + 0.2 = 0: pushing on without rising, so
  // the climb never runs out of ladder.
  w.Find("Players/PlayerRig/Camera Object")->GetComponent<game::SmoothMouseLook>()->rotationY =
      -0.2f * 48 / (0.25f * walker->climbSpeed);
  engine::Input::SetAxis("Joystick Move Y", 1);
  for (int i = 0; i < 60; ++i) w.Frame(1.0f / 60);
  StepFrames(state, w);
  if (!walker->climbing) state.SkipWithError("fell off the ladder");
  engine::Input::SetAxis("Joystick Move Y", 0);
}
BENCHMARK(BM_PlayerRigClimbing)->Iterations(3000);
