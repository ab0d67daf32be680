// One steady frame of the "GamePlay" scene in a timed level with the grenade
// button live: the level controller's per-frame work and its countdown.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "framework/game_manager.h"

namespace fs = std::filesystem;

static void BM_GamePlayFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const fs::path data = fs::temp_directory_path() / ("zorn-controller-bench-" + std::to_string(::getpid()));
  fs::create_directories(data);
  engine::Application::SetDataPath(data);
  // The bench is built from the source tree: its assets are beside it.
  app::RegisterTypes();
  game::GameManager::Instance().CurrentLevel = 4;  // 2 min countdown
  game::GameManager::Instance().Gernade = 3;
  {
    engine::World w;
    if (!engine::SceneManager::Of(w).LoadSceneNow("GamePlay")) {
      state.SkipWithError("GamePlay scene did not load");
      return;
    }
    w.Frame(1.0f / 60);
    for (auto _ : state) w.Frame(1.0f / 60);  // 7200 frames before the countdown ends
  }
  std::error_code ec;
  fs::remove_all(data, ec);
}
BENCHMARK(BM_GamePlayFrame)->Iterations(6000);
