// A steady frame of the skirmish scene (30 NPCs and the player fighting:
// sight and hearing casts, the attack sequence, shots, damage, navigation)
// allocates nothing.
#include <gtest/gtest.h>

#include <vector>

#include "ai/character_damage.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "player/fps_player.h"
#include "support/alloc_count.h"
#include "support/trace.h"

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

}  // namespace
