// A steady frame of the skirmish scene (30 NPCs and the player fighting:
// sight and hearing casts, the attack sequence, shots, damage, navigation)
// allocates nothing; nor does any frame of the whole fight to its end once
// it is under way (bodies falling and settling, bodies taken away), but for
// the frames in which a soldier dies and its dead body is made.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ai/character_damage.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "player/fps_player.h"
#include "support/alloc_count.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace {

TEST(NpcFightFrames, ThirtyFightingNpcsAllocateNothingOnceSettled) {
  const alloccount::CountLibraryAllocations libraryHooks;
  engine::Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
  engine::World w;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("Skirmish"));
  std::vector<game::CharacterDamage*> npcs;
  for (engine::GameObject* o : w.roots()) o->GetComponentsInChildren(npcs);
  ASSERT_EQ(npcs.size(), 30u);
  for (game::CharacterDamage* c : npcs) c->hitPoints = c->initialHitPoints = 1e6f;  // nobody dies
  auto* vitals = w.FindWithTag("Player")->GetComponent<game::FPSPlayer>();
  vitals->hitPoints = vitals->maximumHitPoints = 1e6f;
  testsupport::Frames(w, 60 * 20);  // settled: every routine pool at its peak
  const long n = alloccount::Measure([&] { testsupport::Frames(w, 60 * 3); });
  EXPECT_EQ(n, 0);
  int hurt = 0;
  for (game::CharacterDamage* c : npcs) hurt += c->hitPoints < 1e6f ? 1 : 0;
  EXPECT_GT(hurt, 5) << "they really fought";
}

constexpr int kFightFrames = 60 * 110;  // the whole fight, the last body taken away
constexpr int kUnderWay = 60 * 2;        // first sight, first shots

// A fresh run of the game on Skirmish, every frame handed to `frame` with
// its number.
template <class F>
void PlaySkirmish(F&& frame) {
  engine::ResetProcessState();
  engine::Random::Seed(0);
  engine::Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
  engine::World w;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("Skirmish"));
  for (int i = 0; i < kFightFrames; ++i) frame(w, i);
}

TEST(NpcFightFrames, TheWholeFightAllocatesOnlyWhereASoldierDies) {
  // Traced first: where the soldiers died. The run is deterministic, so the
  // untraced second run (tracing makes texts) has its deaths on the same
  // frames, and its pools have been to the first run's peak.
  testsupport::RunTraceFile runTrace;
  std::set<uint64_t> deathFrames, removalFrames;
  PlaySkirmish([&](engine::World& w, int i) {
    if (i == 0) {
      ASSERT_TRUE(runTrace.Open("whole_fight_alloc"));
    }
    w.Frame(1.0f / 60);
  });
  runTrace.Close();
  const auto lines = testsupport::ReadTrace(runTrace.path());
  for (const auto& l : testsupport::OfKind(lines, "npc_died")) deathFrames.insert(l["frame"].get<uint64_t>());
  for (const auto& l : testsupport::OfKind(lines, "npc_body_removed")) removalFrames.insert(l["frame"].get<uint64_t>());
  ASSERT_GT(deathFrames.size(), 10u) << "a real fight, with its dead";
  ASSERT_GT(removalFrames.size(), 10u) << "and bodies taken away";

  const alloccount::CountLibraryAllocations libraryHooks;
  std::vector<uint64_t> allocatingFrames;
  long outsideDeaths = 0;
  PlaySkirmish([&](engine::World& w, int i) {
    const long n = alloccount::Measure([&w] { w.Frame(1.0f / 60); });
    const uint64_t frame = w.time().frameCount;
    if (i < kUnderWay || n == 0 || deathFrames.count(frame)) return;
    allocatingFrames.push_back(frame);
    outsideDeaths += n;
  });
  EXPECT_EQ(outsideDeaths, 0) << "allocations in " << allocatingFrames.size() << " frames without a death, the first "
                              << (allocatingFrames.empty() ? 0 : allocatingFrames.front());
}

}  // namespace

