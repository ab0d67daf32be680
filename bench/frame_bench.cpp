// Cost of the frame loop itself: per-frame calls and routines.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {
struct Empty : Component {
  static constexpr const char* kTypeName = "BenchEmpty";
  int n = 0;
  void Update() override { ++n; }
};
struct Idle : Component {
  static constexpr const char* kTypeName = "BenchIdle";
};
struct Waiter : Component {
  static constexpr const char* kTypeName = "BenchWaiter";
  Routine OneFrame() { co_await NextFrame(); }
  Routine Forever() {
    for (;;) co_await NextFrame();
  }
};
}  // namespace

// One frame with 10,000 components whose Update does nearly nothing.
static void BM_Frame10kUpdates(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  for (int i = 0; i < 10000; ++i) w.CreateObject("o")->AddComponent<Empty>();
  w.Frame(1.0f / 60);
  for (auto _ : state) w.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10kUpdates);

// Components without per-frame work cost nothing per frame.
static void BM_Frame10kIdleComponents(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  for (int i = 0; i < 10000; ++i) w.CreateObject("o")->AddComponent<Idle>();
  w.Frame(1.0f / 60);
  for (auto _ : state) w.Frame(1.0f / 60);
}
BENCHMARK(BM_Frame10kIdleComponents);

// Start 10,000 routines that wait one frame, then the frame that resumes and ends them.
static void BM_Start10kRoutinesAndResume(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  std::vector<Waiter*> owners;
  for (int i = 0; i < 100; ++i) owners.push_back(w.CreateObject("o")->AddComponent<Waiter>());
  w.Frame(1.0f / 60);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      Waiter* o = owners[static_cast<size_t>(i % 100)];
      o->StartRoutine(o->OneFrame());
    }
    w.Frame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Start10kRoutinesAndResume);

// One frame resuming 10,000 long-running routines.
static void BM_Resume10kRoutines(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  Waiter* o = w.CreateObject("o")->AddComponent<Waiter>();
  for (int i = 0; i < 10000; ++i) o->StartRoutine(o->Forever());
  w.Frame(1.0f / 60);
  for (auto _ : state) w.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10kRoutines);
