// Cost of the audio state per frame: advancing playing sources.
#include <benchmark/benchmark.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

// One frame with N looping sources, each also carrying two one-shots.
static void BM_FrameWithPlayingSources(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  auto loop = AudioClip::Make("Loop", 2);
  auto shot = AudioClip::Make("Shot", 1e6f);
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = w.CreateObject("Speaker")->AddComponent<AudioSource>();
    s->clip = loop;
    s->loop = true;
    s->Play();
    s->PlayOneShot(shot);
    s->PlayOneShot(shot);
  }
  w.Frame(1.0f / 60);
  for (auto _ : state) w.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithPlayingSources)->Arg(32)->Arg(512);
