// One frame of the whole player rig on the movement course: the walker's
// frame and physics-step work, the look, the camera (first person, or the
// orbit with its line of sight), the footsteps, and the course's physics.
// The body walks a tight circle on the open field, turning as it goes.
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

namespace fs = std::filesystem;

static void BM_PlayerRigFrame(benchmark::State& state) {
  const bool orbit = state.range(0) != 0;
  engine::Log::SetEcho(false);
  engine::Application::SetAssetsPath(fs::path(__FILE__).parent_path().parent_path() / "assets");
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
  auto* course = w.Find("Course")->GetComponent<game::CourseStart>();
  auto* steps = w.Find("Players/PlayerRig/Camera Object")->GetComponent<game::Footsteps>();
  auto* camera = w.Find("Players/PlayerRig/Camera Object/Main Camera")->GetComponent<game::CameraControl>();
  course->StartAt("Open Field");
  camera->thirdPersonActive = orbit;
  engine::Input::SetAxis("Joystick Move Y", 1);
  engine::Input::SetAxis("Mouse X", 0.5f);
  for (int i = 0; i < 120; ++i) w.Frame(1.0f / 60);  // up to speed, the orbit drawn out
  int frame = 0;
  for (auto _ : state) {
    w.Frame(1.0f / 60);
    if (++frame % 20 == 0) steps->FootstepSfx();
  }
  engine::Input::SetAxis("Joystick Move Y", 0);
  engine::Input::SetAxis("Mouse X", 0);
}
BENCHMARK(BM_PlayerRigFrame)->ArgName("orbit")->Arg(0)->Arg(1)->Iterations(3000);
