// Level 5 of GamePlay in wave survival, timed in wave 3 with ten soldiers
// alive and fighting: they climb the hill from the three gates and shoot at
// the player crouched in the sandbag ring. The first two waves are cut short
// (their soldiers told to die, the warm-ups shortened), and the player is kept alive between the
// timed frames, so each timed frame is the ten-soldier fight. The counters
// give the median, the 99th percentile and the worst frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <vector>

#include "ai/ai.h"
#include "ai/npc_registry.h"
#include "ai/wave_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "framework/game_manager.h"
#include "player/fps_player.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kTimedFrames = 60 * 10;
constexpr int kMostSetupFrames = 60 * 130;  // wave 3 comes before the helicopter
constexpr size_t kAlive = 10;

size_t AliveNpcs(engine::World& w) {
  game::NPCRegistry* registry = game::NPCRegistry::Find(w);
  size_t n = 0;
  if (registry)
    for (const auto& npc : registry->Npcs) n += npc.get() != nullptr;
  return n;
}

void BM_Level5WaveThreeTenAlive(benchmark::State& state) {
  std::vector<double> frames;
  frames.reserve(kTimedFrames * 4);
  for (auto _ : state) {
    state.PauseTiming();
    engine::ResetProcessState();
    engine::Random::Seed(0);
    engine::Application::SetAssetsPath(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
    engine::Prefs::SetInt("Game Type", 2);
    game::GameManager::Instance().CurrentLevel = 5;
    engine::World w;
    if (!engine::SceneManager::Of(w).LoadSceneNow("GamePlay")) return state.SkipWithError("GamePlay did not load");
    engine::GameObject* manager = w.FindByPath("Levels/Level 5/Wave Survival/Wave Manager");
    game::WaveManager* waves = manager ? manager->GetComponent<game::WaveManager>() : nullptr;
    engine::GameObject* body = w.FindByPath("Players/Player 2/Player");
    game::FPSPlayer* player = body ? body->GetComponent<game::FPSPlayer>() : nullptr;
    if (!waves || !player) return state.SkipWithError("level 5's wave manager or player is missing");
    waves->warmupTime = 3;  // the setup need not wait out the warm-ups
    // Through waves 1 and 2 to ten alive in wave 3.
    int setup = 0;
    for (; setup < kMostSetupFrames && !(waves->waveNumber == 3 && AliveNpcs(w) >= kAlive); ++setup) {
      player->hitPoints = player->maximumHitPoints;
      if (waves->waveNumber < 3)
        if (game::NPCRegistry* registry = game::NPCRegistry::Find(w))
          for (const auto& npc : std::vector<engine::Ref<game::AI>>(registry->Npcs))
            if (game::AI* ai = npc.get()) ai->gameObject().SendMessage("Die");
      w.Frame(kFrame);
    }
    if (setup == kMostSetupFrames) {
      fprintf(stderr, "wave %d alive %zu t %d\n", waves->waveNumber, AliveNpcs(w), setup);
      return state.SkipWithError("wave 3 never had ten soldiers alive");
    }
    state.ResumeTiming();
    for (int i = 0; i < kTimedFrames; ++i) {
      player->hitPoints = player->maximumHitPoints;
      const auto start = std::chrono::steady_clock::now();
      w.Frame(kFrame);
      frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["alive_after"] = static_cast<double>(AliveNpcs(w));
  }
  std::sort(frames.begin(), frames.end());
  auto us = [&](double fraction) {
    return 1e6 * frames[std::min(frames.size() - 1, static_cast<size_t>(fraction * static_cast<double>(frames.size())))];
  };
  state.counters["median_us"] = us(0.5);
  state.counters["p99_us"] = us(0.99);
  state.counters["worst_us"] = 1e6 * frames.back();
}
BENCHMARK(BM_Level5WaveThreeTenAlive)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
