// One frame of 30 NPCs patrolling the patrol scene's route: their mode
// routines with the registry's target queries, their agents on the crowd,
// footsteps and animators, with the player rig standing by. Items are NPCs,
// so the report gives the time per NPC beside the time per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../tests/ai/patrol_crowd.h"
#include "engine/core/log.h"

static void BM_ThirtyPatrollingNpcsFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Log::SetEcho(false);
  engine::World w;
  const auto assets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
  if (!zorn_test::LoadPatrolCrowd(w, assets.string(), count)) {
    state.SkipWithError("the patrol scene did not load");
    return;
  }
  for (int i = 0; i < 300; ++i) w.Frame(1.0f / 60);  // every NPC on its way
  for (auto _ : state) w.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ThirtyPatrollingNpcsFrame)->Arg(30)->Arg(1)->Unit(benchmark::kMicrosecond);

// How the cost grows with the crowd.
static void BM_PatrollingNpcsFrame(benchmark::State& state) { BM_ThirtyPatrollingNpcsFrame(state); }
BENCHMARK(BM_PatrollingNpcsFrame)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
