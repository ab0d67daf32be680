// Spawners: the first NPC in the first frame, the pace and the limits of
// count, unlimited spawning, the set-up of each copy and a spawner without
// a template.
#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>

#include "ai/waypoint_group.h"
#include "spawn_world.h"

using namespace engine;
using game::AI;
using game::NPCSpawner;

namespace {

using Spawners = zorn_test::SpawnWorld;

TEST_F(Spawners, ThreeComeThirtySecondsApartTheFourthOnlyAfterADeathAndNeverMoreThanFive) {
  NPCSpawner* s = Spawner("Gate", {5, 0, 5});
  s->unlimitedSpawning = false;  // maxActiveNpcs 3, NpcsToSpawn 5, spawnDelay 30 by default
  w.Frame(kFrame);
  ASSERT_EQ(s->Npcs.size(), 1u) << "the first comes in the first frame";
  RunFor(100);
  EXPECT_EQ(s->Npcs.size(), 3u) << "held at three alive";
  // One dies 40 s after the third came: the fourth comes at once (more than
  // 30 s since the last spawn). The next death comes 5 s after the fourth:
  // the fifth waits until 30 s after the fourth.
  Kill(s->Npcs.front().get());
  w.Frame(kFrame);
  const float fourth = Now();
  EXPECT_EQ(s->spawnedNpcAmt, 4);
  RunFor(5);
  Kill(s->Npcs.front().get());
  RunFor(20);
  EXPECT_EQ(s->spawnedNpcAmt, 4) << "25 s after the fourth";
  RunFor(10);
  EXPECT_EQ(s->spawnedNpcAmt, 5);
  // Every one of them dies: no sixth, ever.
  while (!s->Npcs.empty()) Kill(s->Npcs.front().get());
  RunFor(120);
  EXPECT_EQ(s->spawnedNpcAmt, 5);
  EXPECT_TRUE(s->Npcs.empty());

  std::vector<float> at;
  const auto spawned = Lines("npc_spawned");
  ASSERT_FALSE(spawned.empty());
  EXPECT_EQ(spawned[0]["frame"], 1) << "the first frame";
  for (const auto& l : spawned) {
    EXPECT_EQ(l["spawner"], "Gate");
    EXPECT_LE(l["alive"], 3);
    at.push_back(l["t"]);
  }
  ASSERT_EQ(at.size(), 5u);
  EXPECT_NEAR(at[1] - at[0], 30, 2 * kFrame);
  EXPECT_NEAR(at[2] - at[1], 30, 2 * kFrame);
  EXPECT_NEAR(at[3], fourth, 1e-3);
  EXPECT_NEAR(at[4] - at[3], 30, 2 * kFrame);
}

TEST_F(Spawners, UnlimitedSpawningIgnoresTheTotalButKeepsTheLoadAndThePace) {
  NPCSpawner* s = Spawner("Endless", {5, 0, 5});
  s->maxActiveNpcs = 1;
  s->NpcsToSpawn = 2;
  s->spawnDelay = 2;
  for (int i = 0; i < 6; ++i) {
    RunFor(2.5f);
    ASSERT_EQ(s->Npcs.size(), 1u) << "round " << i;
    Kill(s->Npcs.front().get());
  }
  EXPECT_EQ(s->spawnedNpcAmt, 6);
  s->pauseSpawning = true;
  RunFor(5);
  EXPECT_TRUE(s->Npcs.empty()) << "held";
}

TEST_F(Spawners, ACopyIsSetUpAsSpawnedAndRunsToItsFirstWaypointOrTheHunter) {
  GameObject* g = w.CreateObject("Route");
  for (Vector3 p : {Vector3{10, 0, 0}, Vector3{10, 0, 10}})
    w.CreateObject("Point", &g->transform())->transform().SetPosition(p);
  auto* route = g->AddComponent<game::WaypointGroup>();
  NPCSpawner* patrol = Spawner("Patrol Gate", {0, 0, 0});
  patrol->waypointGroup = route;
  patrol->firstWaypoint = 2;
  NPCSpawner* hunt = Spawner("Hunt Gate", {-5, 0, 0});
  hunt->huntPlayer = true;
  w.Frame(kFrame);
  ASSERT_EQ(patrol->Npcs.size(), 1u);
  ASSERT_EQ(hunt->Npcs.size(), 1u);
  AI* p = patrol->Npcs[0].get();
  AI* h = hunt->Npcs[0].get();
  for (AI* npc : {p, h}) {
    EXPECT_TRUE(npc->spawned);
    EXPECT_TRUE(npc->gameObject().activeSelf());
    EXPECT_TRUE(npc->orderedMove) << "sent off running";
  }
  EXPECT_EQ(p->NPCSpawnerComponent.get(), patrol);
  EXPECT_FALSE(p->walkOnPatrol);
  EXPECT_EQ(p->startPosition, Vector3(10, 0, 10)) << "waypoint 2, counted from 1";
  EXPECT_TRUE(h->huntPlayer);
  EXPECT_EQ(h->mode(), "hunt");
  EXPECT_FALSE(soldier->activeSelf()) << "the template stays hidden";
  // It runs there and watches.
  RunFor(12);
  EXPECT_LT(glm::distance(p->transform().position(), Vector3(10, 0, 10)), p->pickNextDestDist + 0.5f);
  EXPECT_EQ(p->mode(), "watch");
}

TEST_F(Spawners, WithoutATemplateNothingIsMade) {
  NPCSpawner* s = Spawner("Empty", {0, 0, 0});
  s->NPCTemplate = nullptr;
  RunFor(1);
  EXPECT_EQ(s->spawnedNpcAmt, 0);
  EXPECT_TRUE(Lines("npc_spawned").empty());
  EXPECT_EQ(w.faultCount(), 0);
}

}  // namespace
