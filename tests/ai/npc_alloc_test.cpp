// A steady frame of 30 patrolling NPCs on the patrol scene (their mode
// routines, registry queries, agents and footsteps, with the player rig)
// allocates nothing, Bullet's and Detour's allocators included.
#include <gtest/gtest.h>

#include <vector>

#include "ai/ai.h"
#include "ai/npc_registry.h"
#include "engine/core/log.h"
#include "patrol_crowd.h"
#include "support/alloc_count.h"
#include "support/trace.h"

namespace {

TEST(NpcSteadyState, ThirtyPatrollingNpcsAllocateNothingPerFrame) {
  const alloccount::CountLibraryAllocations libraryHooks;
  engine::World w;
  ASSERT_TRUE(zorn_test::LoadPatrolCrowd(w, ZORN_SOURCE_DIR "/assets", 30));
  // Settle: every NPC registered, on its way, its routines running.
  testsupport::Frames(w, 60 * 5);
  auto* registry = game::NPCRegistry::Find(w);
  ASSERT_TRUE(registry);
  ASSERT_EQ(registry->Npcs.size(), 30u);
  std::vector<float> before;
  for (const auto& npc : registry->Npcs) before.push_back(npc->transform().position().x);
  // Ten seconds of patrol: waypoints reached, new ones picked, queries made.
  const long n = alloccount::Measure([&] { testsupport::Frames(w, 60 * 10); });
  EXPECT_EQ(n, 0);
  int moved = 0, patrolling = 0;
  for (size_t i = 0; i < registry->Npcs.size(); ++i) {
    const game::AI* npc = registry->Npcs[i].get();
    moved += npc->transform().position().x != before[i];
    patrolling += npc->mode() == "patrol";
  }
  EXPECT_EQ(patrolling, 30);
  EXPECT_GE(moved, 25) << "they really walked";
  for (const auto& line : engine::Log::Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
