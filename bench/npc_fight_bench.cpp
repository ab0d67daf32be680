// One frame of the skirmish scene: 15 hostile soldiers against 15 allies
// and the player, all fighting (sight and hearing casts, the attack
// sequence, shots and their damage, navigation). Nobody dies: the fight
// stays the same size for as long as the benchmark runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "ai/character_damage.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "player/fps_player.h"

namespace {

void EndlessFight(engine::World& w) {
  std::vector<game::CharacterDamage*> npcs;
  for (engine::GameObject* o : w.roots()) o->GetComponentsInChildren(npcs);
  for (game::CharacterDamage* c : npcs) c->hitPoints = c->initialHitPoints = 1e6f;
  if (engine::GameObject* p = w.FindWithTag("Player"))
    if (auto* vitals = p->GetComponent<game::FPSPlayer>()) vitals->hitPoints = vitals->maximumHitPoints = 1e6f;
}

}  // namespace

static void BM_SkirmishFrame30FightingNpcs(benchmark::State& state) {
  engine::Log::SetEcho(false);
  // The bench is built from the source tree: its assets are beside it.
  engine::World w;
  if (!engine::SceneManager::Of(w).LoadSceneNow("Skirmish")) {
    state.SkipWithError("Skirmish scene did not load");
    return;
  }
  EndlessFight(w);
  for (int i = 0; i < 60 * 8; ++i) w.Frame(1.0f / 60);  // into the thick of it
  for (auto _ : state) w.Frame(1.0f / 60);
  state.counters["per_npc"] = benchmark::Counter(30 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkirmishFrame30FightingNpcs)->Unit(benchmark::kMicrosecond);
