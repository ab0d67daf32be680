// A chain of 20 barrels in the blast yard going off: 20 blasts, each seeing
// the other 19 barrels (and dealing them its fall-off), in the frames from
// the first barrel's blast to the last one's. Set up and cleared away
// outside the timing.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/clone.h"
#include "engine/scene/scene_manager.h"
#include "world/explosive_object.h"

namespace {
constexpr int kBarrels = 20;
}  // namespace

static void BM_BarrelChainOf20(benchmark::State& state) {
  engine::World w;
  engine::Log::SetEcho(false);
  if (!engine::Input::LoadDefaultBindings() || !engine::SceneManager::Of(w).LoadSceneNow("BlastYard")) {
    state.SkipWithError("the BlastYard scene did not load");
    return;
  }
  for (int i = 0; i < 10; ++i) w.Frame(1.0f / 60);
  engine::GameObject* original = w.Find("Barrels/Barrel 1");
  std::vector<game::ExplosiveObject*> chain;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Four rows of five, 1 m apart, away from the yard: every one in the others' reach.
    chain.clear();
    for (int i = 0; i < kBarrels; ++i) {
      engine::GameObject* b =
          engine::Instantiate(*original, {-30.0f + float(i % 5), 0.6f, -10.0f + float(i / 5)}, engine::Identity());
      chain.push_back(b->GetComponent<game::ExplosiveObject>());
      chain.back()->damageDelay = 0;  // the whole chain in a few frames
    }
    w.Frame(1.0f / 60);
    chain.front()->ApplyDamage(100);
    state.ResumeTiming();
    for (int f = 0; f < 10 && !chain.back()->exploded(); ++f, ++frames) w.Frame(1.0f / 60);
    state.PauseTiming();
    for (game::ExplosiveObject* e : chain) w.DestroyImmediate(&e->gameObject());
    w.Frame(1.0f / 60);
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BarrelChainOf20)->Iterations(200)->Unit(benchmark::kMicrosecond);
