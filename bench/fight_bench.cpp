// The whole Skirmish fight as a player sees it, from the first frame until
// one side is wiped out and the last body has been taken away: deaths,
// ragdolls, bodies lying about. Frames are timed one by one; the counters
// give the median, the 99th percentile and the worst frame, how many times
// faster than real time the fight ran, and the heap allocations made by the
// frames after the first seconds (the program counts every operator new and
// the physics and navigation libraries' own allocators).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <vector>

#include "ai/ai.h"
#include "ai/npc_registry.h"
#include "ai/remove_body.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "support/alloc_count.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kMostFrames = 60 * 600;  // ten minutes of play at most
constexpr int kWarmUpFrames = 60 * 2;  // first sight, first shots, pools filling

// One side has nobody left, and no body lies about.
bool FightOver(engine::World& w) {
  game::NPCRegistry* registry = game::NPCRegistry::Find(w);
  if (!registry) return true;
  std::set<int> sides;
  for (const auto& npc : registry->Npcs)
    if (game::AI* ai = npc.get()) sides.insert(ai->factionNum);
  if (sides.size() > 1) return false;
  std::vector<game::RemoveBody*> bodies;
  for (engine::GameObject* o : w.roots()) o->GetComponentsInChildren(bodies, true);
  for (game::RemoveBody* b : bodies)
    if (b->enabled()) return false;
  return true;
}

void BM_SkirmishWholeFight(benchmark::State& state) {
  std::vector<double> frames;
  frames.reserve(kMostFrames);
  double wall = 0;
  int64_t fights = 0;
  bool ended = true;
  long allocations = 0, allocatingFrames = 0, mostInAFrame = 0;
  const alloccount::CountLibraryAllocations libraryHooks;
  for (auto _ : state) {
    // Each fight as a fresh run of the game has it: the same seed, the same fight.
    state.PauseTiming();
    engine::ResetProcessState();
    engine::Random::Seed(0);  // the game's default seed
    engine::Application::SetAssetsPath(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
    state.ResumeTiming();
    engine::World w;
    if (!engine::SceneManager::Of(w).LoadSceneNow("Skirmish")) return state.SkipWithError("Skirmish did not load");
    for (int i = 0; i < kMostFrames; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const long made = alloccount::Measure([&w] { w.Frame(kFrame); });
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (i >= kWarmUpFrames) {
        allocations += made;
        allocatingFrames += made ? 1 : 0;
        mostInAFrame = std::max(mostInAFrame, made);
      }
      frames.push_back(took);
      wall += took;
      if (i % 30 == 29 && FightOver(w)) break;
      if (i == kMostFrames - 1) ended = false;
    }
    ++fights;
  }
  if (!ended) return state.SkipWithError("the fight did not end within ten minutes of play");
  std::sort(frames.begin(), frames.end());
  auto us = [&](double fraction) {
    return 1e6 * frames[std::min(frames.size() - 1, static_cast<size_t>(fraction * static_cast<double>(frames.size())))];
  };
  state.counters["median_us"] = us(0.5);
  state.counters["p99_us"] = us(0.99);
  state.counters["worst_us"] = 1e6 * frames.back();
  state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(fights);
  state.counters["x_real_time"] = static_cast<double>(frames.size()) * kFrame / wall;
  const double fightsDone = static_cast<double>(fights);
  state.counters["allocs_after_warm_up"] = static_cast<double>(allocations) / fightsDone;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / std::max(1.0, static_cast<double>(frames.size()) - kWarmUpFrames * fightsDone);
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / fightsDone;
  state.counters["most_allocs_in_a_frame"] = static_cast<double>(mostInAFrame);
}
BENCHMARK(BM_SkirmishWholeFight)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
