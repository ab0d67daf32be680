// The 3D view: one rendered frame of the "GamePlay" scene at 1280 x 720 in a
// hidden window (CI and the numbers in the notes use xvfb-run with Mesa's
// software renderer), with the draw calls and culled renderers per frame, at
// each level's start (the argument), its NPCs and their figures included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/offscreen_gl.h"
#include "app/scene_renderer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "framework/game_manager.h"

namespace fs = std::filesystem;

static void BM_RenderGamePlayFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  app::OffscreenGl gl;
  std::string why;
  if (!gl.Open(1280, 720, why)) {
    state.SkipWithError(("needs a display: " + why).c_str());
    return;
  }
  const fs::path data = fs::temp_directory_path() / ("zorn-render-bench-" + std::to_string(::getpid()));
  fs::create_directories(data);
  engine::Application::SetDataPath(data);
  engine::Application::SetScreenSize(1280, 720);
  game::GameManager::Instance().CurrentLevel = static_cast<int>(state.range(0));
  {
    engine::World w;
    app::SceneRenderer renderer;
    if (!engine::SceneManager::Of(w).LoadSceneNow("GamePlay") || !renderer.Init(why)) {
      state.SkipWithError(("GamePlay or the renderer did not start: " + why).c_str());
      return;
    }
    // Warm up: everything uploaded once.
    for (int i = 0; i < 3; ++i) {
      w.Frame(1.0f / 60);
      renderer.Render(w, gl.width(), gl.height());
    }
    gl.Finish();
    for (auto _ : state) {
      w.Frame(1.0f / 60);
      renderer.Render(w, gl.width(), gl.height());
      gl.Finish();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["culled"] = renderer.stats().culled;
    state.counters["gl_errors"] = renderer.stats().glErrors;
    renderer.Shutdown();
  }
  std::error_code ec;
  fs::remove_all(data, ec);
}
BENCHMARK(BM_RenderGamePlayFrame)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
