// The input kit's frame step and the action record's per-frame fill, with the
// shipped configuration and a few sources held.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "player/fps_player.h"
#include "player/input_control.h"

namespace {

void LoadShipped() {
  engine::Log::SetEcho(false);
  engine::Input::Reset();
  // The bench is built from the source tree: its assets are beside it.
  if (!engine::Input::LoadDefaultBindings()) std::abort();
  engine::Input::SetSource("key:W", 1);
  engine::Input::SetSource("mouse:left", 1);
  engine::Input::SetSource("touch:Look Stick.x", 0.7f);
}

void BM_InputBeginFrame(benchmark::State& state) {
  LoadShipped();
  for (auto _ : state) {
    engine::Input::SetSource("mouse:x", 3);
    engine::Input::BeginFrame(1.0f / 60);
  }
  engine::Input::Reset();
}
BENCHMARK(BM_InputBeginFrame);

void BM_InputControlUpdate(benchmark::State& state) {
  LoadShipped();
  engine::World w;
  engine::GameObject* o = w.CreateObject("Player");
  o->AddComponent<game::FPSPlayer>();
  auto* ic = o->AddComponent<game::InputControl>();
  w.Frame(1.0f / 60);  // Start finds the player
  for (auto _ : state) {
    ic->Update();
    benchmark::DoNotOptimize(ic->lookX);
  }
  engine::Input::Reset();
}
BENCHMARK(BM_InputControlUpdate);

}  // namespace
