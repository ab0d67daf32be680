// The NPC registry: faction rules, the player's notice range, the closest
// target with its tie-break and the hunter rule, forgetting NPCs, and the
// player's move order to following allies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "ai/ai.h"
#include "ai/npc_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "player/fps_rigid_body_walker.h"
#include "main_camera.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using namespace engine;
using game::AI;
using game::NPCRegistry;

namespace {

// A registry on "NPC Manager", a standing player with a 1.8 m capsule at
// the origin, and NPCs placed along +X.
struct RegistryScene : zorn_test::RegistryWorld {
  // The 1.8 m height feeds the eye-height check further down, which expects a quarter of it, 0.45
  // m.
  void SetUp() override { MakeRegistryAndPlayer()->height = 1.8f; }
  // The player stands at the origin, so x is also the NPC's distance from the player. The faction
  // is set before registering because the registration trace line carries it. Passing false for
  // registered leaves the NPC out of the list, so that a test can choose the order itself.
  AI* Npc(const std::string& name, float x, int faction, bool registered = true) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition({x, 0, 0});
    AI* ai = o->AddComponent<AI>();
    ai->factionNum = faction;
    if (registered) registry->RegisterNPC(ai);
    return ai;
  }
  // The query an NPC makes from where it stands, with its range.
  void Ask(AI* npc, float range = 30) {
    // The answer comes back through the NPC's own fields (target, TargetAIComponent,
    // targetEyeHeight, lastVisibleTargetPosition), and the tests read it there.
    registry->FindClosestTarget(&npc->gameObject(), *npc, npc->transform().position(), range, npc->factionNum);
  }
  bool TargetsPlayer(const AI* npc) const { return npc->target.get() == &player->transform(); }
};

// Hostility is judged from the first faction's side and need not be mutual: 3 is hostile to -4,
// yet -1 is not hostile to 3.
TEST(Factions, HostilityFollowsTheFactionTable) {
  struct Case {
    int mine, theirs;
    bool hostile;
  } cases[] = {
      {1, 1, false}, {1, 2, true},  {1, 3, true},  {1, 7, false},   // allies fight 2 and 3
      {2, 1, true},  {2, 2, false}, {2, 3, true},  {2, 0, false},   // enemies fight 1 and 3
      {3, 1, true},  {3, 2, true},  {3, 3, false}, {3, -4, true},   // the third side fights all others
      {0, 1, false}, {5, 2, false}, {-1, 3, false},                 // passive NPCs fight nobody
  };
  for (const Case& c : cases)
    EXPECT_EQ(NPCRegistry::IsHostile(c.mine, c.theirs), c.hostile) << c.mine << " against " << c.theirs;
}

// Crouching scales the range by the factor passed in, 30 x 0.4 = 12, and prone must come out lower
// still, at 9. Once the player has been heard, either stance gives back the full 30.
TEST(Factions, NoticeRangeShrinksForASneakingPlayerUntilHeard) {
  struct Case {
    const char* what;
    bool heard, crouched, prone;
    float range;
  } cases[] = {
      {"standing", false, false, false, 30},
      {"crouched", false, true, false, 12},
      {"prone", false, false, true, 9},
      {"crouched and heard", true, true, false, 30},
      {"prone and heard", true, false, true, 30},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(NPCRegistry::PlayerNoticeRange(30, 0.4f, c.heard, c.crouched, c.prone), c.range) << c.what;
}

// The range limit is exclusive: an NPC exactly 30 away with a range of 30 does not get the player.
// Faction 4 does take the player although passive factions are hostile to nobody in the table, so
// IsHostile alone does not decide this case.
TEST_F(RegistryScene, WhoGetsThePlayerDependsOnFactionAndDistance) {
  struct Case {
    const char* what;
    int faction;
    float at;      // distance from the player
    float range;
    bool player;
  } cases[] = {
      {"an ally never, however close", 1, 0.5f, 30, false},
      {"an enemy within range", 2, 10, 30, true},
      {"an enemy just out of range", 2, 30, 30, false},
      {"the third side", 3, 5, 30, true},
      {"a passive NPC", 4, 5, 30, true},
  };
  for (const Case& c : cases) {
    AI* npc = Npc(c.what, c.at, c.faction);
    Ask(npc, c.range);
    EXPECT_EQ(TargetsPlayer(npc), c.player) << c.what;
    if (c.player) {
      EXPECT_FLOAT_EQ(npc->targetEyeHeight, 0.25f * 1.8f) << c.what;
      // An empty TargetAIComponent beside a set target is how a player target differs from an NPC
      // target.
      EXPECT_FALSE(npc->TargetAIComponent) << c.what;
    }
    // Each case needs an empty field. If the ally at 0.5 stayed registered, it would be 4.5 from
    // the third-side NPC at 5, closer than the player at 5, and would be chosen instead.
    registry->UnregisterNPC(npc);
  }
}

// No frame runs here, so the stance flags set by hand still hold when the query reads them.
// Distance 10 separates the two stances: inside the crouched range of 12, outside the prone range
// of 9.
TEST_F(RegistryScene, ASneakingPlayerIsNoticedCloserUntilHeard) {
  auto* walker = player->AddComponent<game::FPSRigidBodyWalker>();
  struct Case {
    const char* what;
    bool crouched, prone, heard;
    float at;
    bool noticed;
  } cases[] = {
      {"crouched at 10 (range 12)", true, false, false, 10, true},
      {"crouched at 13", true, false, false, 13, false},
      {"prone at 10 (range 9)", false, true, false, 10, false},
      {"prone at 8", false, true, false, 8, true},
      {"prone at 10 once heard", false, true, true, 10, true},
      {"crouched at 29 once heard", true, false, true, 29, true},
  };
  for (const Case& c : cases) {
    walker->crouched = c.crouched;
    walker->prone = c.prone;
    AI* npc = Npc(c.what, c.at, 2);
    npc->heardPlayer = c.heard;
    Ask(npc, 30);
    EXPECT_EQ(TargetsPlayer(npc), c.noticed) << c.what;
    registry->UnregisterNPC(npc);
  }
}

TEST_F(RegistryScene, TheCloserOfPlayerAndEnemyWins) {
  AI* asking = Npc("Enemy", 10, 2);
  AI* ally = Npc("Ally", 13, 1);  // 3 away: closer than the player
  Ask(asking);
  EXPECT_EQ(asking->TargetAIComponent.get(), ally);
  EXPECT_EQ(asking->target.get(), &ally->transform());
  EXPECT_FLOAT_EQ(asking->targetEyeHeight, ally->eyeHeight);
  // The remembered position is the target's position raised by its eye height, not the point at
  // its feet.
  EXPECT_EQ(asking->lastVisibleTargetPosition, Vector3(13, ally->eyeHeight, 0));

  // Both candidates are still within the range of 30, so it is the shorter distance that decides.
  // The switch to the player must also clear the NPC component left from the first query.
  ally->transform().SetPosition({-15, 0, 0});  // now 25 away, the player 10
  Ask(asking);
  EXPECT_TRUE(TargetsPlayer(asking));
  EXPECT_FALSE(asking->TargetAIComponent);
}

// The ally is hostile, in range and 1 m away, so by distance it would win. The hunt flag has to
// override both the range limit and the comparison.
TEST_F(RegistryScene, AHunterAlwaysGetsThePlayer) {
  AI* hunter = Npc("Hunter", 100, 2);  // far beyond its range of the player
  hunter->huntPlayer = true;
  Npc("Ally next to it", 101, 1);
  Ask(hunter);
  EXPECT_TRUE(TargetsPlayer(hunter));
}

TEST_F(RegistryScene, OfTwoAtTheSameDistanceTheFirstRegisteredIsChosen) {
  for (bool leftFirst : {true, false}) {
    // Clearing the list drops the first pass's NPCs as candidates, although their objects stay in
    // the world.
    registry->Npcs.clear();
    AI* asking = Npc("Asking", 50, 2);
    // Left and right are created unregistered, so the registration order can be swapped while
    // creation order and positions stay the same.
    AI* left = Npc("Left", 0, 1, false);
    AI* right = Npc("Right", 0, 1, false);
    // 46 and 54 are both exactly 4 from the asking NPC at 50, a true tie. The player is 50 away,
    // outside the range of 30, and cannot interfere.
    left->transform().SetPosition({46, 0, 0});
    right->transform().SetPosition({54, 0, 0});
    registry->RegisterNPC(leftFirst ? left : right);
    registry->RegisterNPC(leftFirst ? right : left);
    Ask(asking, 30);
    EXPECT_EQ(asking->TargetAIComponent.get(), leftFirst ? left : right);
  }
}

// The two removed NPCs are 2 and 3 away and the kept one is 7 away, so either would win if the
// query still considered it.
TEST_F(RegistryScene, ForgottenAndDestroyedNpcsAreNeverTargets) {
  AI* asking = Npc("Asking", 50, 3);
  AI* unregistered = Npc("Unregistered", 52, 2);
  AI* destroyed = Npc("Destroyed", 53, 2);
  AI* kept = Npc("Kept", 57, 2);
  registry->UnregisterNPC(unregistered);
  w.DestroyImmediate(&destroyed->gameObject());
  // Unregistering takes the entry out, while destroying the object leaves its entry in the list:
  // asking, destroyed and kept make three. Code that walks Npcs must therefore expect empty
  // references.
  EXPECT_EQ(registry->Npcs.size(), 3u);  // the destroyed entry reads as absent
  Ask(asking);
  EXPECT_EQ(asking->TargetAIComponent.get(), kept);
}

// Position in the list settles ties, so a second registration must neither add an entry nor move
// the NPC to the end.
TEST_F(RegistryScene, RegisteringTwiceKeepsOneEntryAndTheFirstPlace) {
  AI* a = Npc("A", 5, 1);
  AI* b = Npc("B", 6, 1);
  registry->RegisterNPC(a);
  ASSERT_EQ(registry->Npcs.size(), 2u);
  EXPECT_EQ(registry->Npcs[0].get(), a);
  EXPECT_EQ(registry->Npcs[1].get(), b);
  // Registering also gives the NPC its reference back to the registry.
  EXPECT_EQ(a->NPCRegistryComponent.get(), registry);
}

TEST_F(RegistryScene, WithoutACandidateAnEarlierTargetStays) {
  AI* asking = Npc("Asking", 50, 1);
  AI* enemy = Npc("Enemy", 60, 2);
  Ask(asking);
  ASSERT_EQ(asking->TargetAIComponent.get(), enemy);
  // The enemy is now 150 away and an ally does not take the player, so the query finds nobody and
  // leaves the old target in place.
  enemy->transform().SetPosition({200, 0, 0});
  Ask(asking);
  EXPECT_EQ(asking->TargetAIComponent.get(), enemy);
  // Changing faction does drop the target. Here it has to, since the enemy is also faction 2 and
  // no longer hostile.
  asking->ChangeFaction(2);
  EXPECT_FALSE(asking->target);
  EXPECT_EQ(asking->factionNum, 2);
}

TEST_F(RegistryScene, AMoveOrderMovesEveryFollowingAllyAndOneAnswers) {
  auto clip = AudioClip::Make("MoveTo", 1);
  // Both clip fields get the same clip, so the result does not depend on which of them is played.
  // Without clips the NPC has a source but nothing to say.
  auto withVoice = [&](AI* ai, bool clips) {
    ai->vocalFx = ai->gameObject().AddComponent<AudioSource>();
    if (clips) ai->moveToFx1 = ai->moveToFx2 = clip;
    return ai;
  };
  // The mute follower comes first in the list: it must obey the order but be passed over as the
  // speaker.
  AI* mute = withVoice(Npc("Mute follower", 1, 1), false);
  AI* first = withVoice(Npc("First speaker", 2, 1), true);
  AI* second = withVoice(Npc("Second speaker", 3, 1), true);
  AI* leader = withVoice(Npc("Leader", 4, 1), true);
  AI* idle = withVoice(Npc("Not following", 5, 1), true);
  AI* enemy = withVoice(Npc("Enemy", 6, 2), true);
  // The leader and the enemy also carry the follow flag, which shows that leading the player or
  // being of another faction rules an NPC out regardless of it.
  for (AI* ai : {mute, first, leader, enemy}) ai->followPlayer = true;
  second->orderedMove = true;  // already on an earlier order
  leader->leadPlayer = true;

  const Vector3 point{8, 0, 3};
  registry->MoveFolowingNpcs(point);
  // The order makes the point the new start position and swaps following for an ordered move. The
  // second speaker qualifies through its earlier order, without the follow flag being set here.
  for (AI* ai : {mute, first, second}) {
    EXPECT_EQ(ai->startPosition, point) << ai->gameObject().name;
    EXPECT_TRUE(ai->orderedMove) << ai->gameObject().name;
    EXPECT_FALSE(ai->followPlayer) << ai->gameObject().name;
    EXPECT_TRUE(ai->cancelRotate) << ai->gameObject().name;
  }
  for (AI* ai : {leader, idle, enemy}) EXPECT_FALSE(ai->orderedMove) << ai->gameObject().name;
  // One voice answers: the first ally in the list that has clips. The second speaker moves too but
  // stays silent.
  EXPECT_TRUE(first->vocalFx->isPlaying());
  EXPECT_EQ(first->vocalFx->spatialBlend, 0);
  EXPECT_GE(first->vocalFx->pitch, 0.94f);
  for (AI* ai : {mute, second, leader, enemy}) EXPECT_FALSE(ai->vocalFx->isPlaying()) << ai->gameObject().name;
}

TEST_F(RegistryScene, RegistrationsAndChosenTargetsAreTraced) {
  testsupport::RunTraceFile runTrace;
  ASSERT_TRUE(runTrace.Open("registry_trace"));
  AI* asking = Npc("Asking", 50, 1);
  AI* enemy = Npc("Enemy", 60, 2);
  Ask(asking);
  Ask(asking);  // the same target again is not a new choice
  registry->UnregisterNPC(enemy);
  // The trace has to be closed before it is read back.
  runTrace.Close();
  const auto lines = testsupport::ReadTrace(runTrace.path());
  const auto registered = testsupport::OfKind(lines, "npc_registered");
  ASSERT_EQ(registered.size(), 2u);
  EXPECT_EQ(registered[1]["object"], "Enemy");
  EXPECT_EQ(registered[1]["faction"], 2);
  const auto targets = testsupport::OfKind(lines, "npc_target");
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0]["object"], "Asking");
  EXPECT_EQ(targets[0]["target"], "Enemy");
  EXPECT_EQ(testsupport::OfKind(lines, "npc_unregistered").size(), 1u);
}

}  // namespace
