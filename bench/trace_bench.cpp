// Cost of reporting a moment to the run trace: with no trace open (what
// every run without --trace pays) and with one open, and a frame of 1,000
// components that each report a moment, both ways.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

using namespace engine;

namespace {
constexpr trace::Kind kShot{"shot"};
const std::string kWeapon = "a weapon name longer than any small-string buffer";

struct Shooter : Component {
  static constexpr const char* kTypeName = "BenchShooter";
  int ammo = 1000000;
  void Update() override { trace::Emit(kShot, {{"weapon", kWeapon}, {"ammo", --ammo}, {"head", ammo % 2 == 0}}); }
};

void OpenTrace(bool on) {
  if (on) trace::Open("/dev/null", nullptr);
  else trace::Close();
}
}  // namespace

// One moment with four typed fields; arg 0: no trace open, 1: written to /dev/null.
static void BM_TraceEmit(benchmark::State& state) {
  OpenTrace(state.range(0) != 0);
  int ammo = 0;
  for (auto _ : state) {
    trace::Emit(kShot, {{"weapon", kWeapon}, {"ammo", ++ammo}, {"spread", 0.25f}, {"head", ammo % 2 == 0}});
    // Out every 1,000 moments, as a busy frame would be.
    if (ammo % 1000 == 0) trace::EndFrame();
  }
  trace::Close();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceEmit)->Arg(0)->Arg(1);

// A frame of 1,000 components that each report a moment; arg as above.
static void BM_TraceFrame1kMoments(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  for (int i = 0; i < 1000; ++i) w.CreateObject("o")->AddComponent<Shooter>();
  OpenTrace(state.range(0) != 0);
  w.Frame(1.0f / 60);
  for (auto _ : state) w.Frame(1.0f / 60);
  trace::Close();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TraceFrame1kMoments)->Arg(0)->Arg(1);
