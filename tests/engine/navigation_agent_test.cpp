// NavMeshAgent on DetourCrowd: walking round walls, stopping distance,
// snapped goals, stop and resume, path states, warping.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

GameObject* Box(World& w, const std::string& name, const Vector3& pos, const Vector3& size, int layer = 0) {
  GameObject* o = w.CreateObject(name);
  o->SetLayer(layer);
  o->transform().SetPosition(pos);
  o->AddComponent<BoxCollider>()->size = size;
  return o;
}

float Yaw(const Transform& t) {
  const Vector3 f = t.forward();
  return std::atan2(f.x, f.z) * 57.2957795f;
}

// A 20 x 20 floor with a 12 m wall across its middle (z = 0).
struct Yard : ::testing::Test {
  World w;
  GameObject* npc = nullptr;
  NavMeshAgent* agent = nullptr;
  void SetUp() override {
    Box(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    Box(w, "Wall", {0, 1, 0}, {12, 2, 0.5f});
    npc = w.CreateObject("NPC");
    npc->transform().SetPosition({0, 0, -5});
    agent = npc->AddComponent<NavMeshAgent>();
  }
  // Runs frames until the agent stops (or the time is up); returns whether
  // it ever entered the wall's footprint (grown by the agent radius).
  bool Run(float seconds) {
    bool crossed = false;
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      w.Frame(kFrame);
      const Vector3 p = npc->transform().position();
      const Vector3 wall = w.Find("Wall")->transform().position();
      if (std::fabs(p.x - wall.x) < 6 && std::fabs(p.z - wall.z) < 0.25f + agent->radius * 0.9f) crossed = true;
    }
    return crossed;
  }
};

TEST_F(Yard, WalksAroundTheWallAndStopsWithinStoppingDistance) {
  agent->stoppingDistance = 0.5f;
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  EXPECT_FALSE(Run(10)) << "went through the wall";
  const Vector3 p = npc->transform().position();
  const float left = glm::length(Vector3(p.x, 0, p.z) - Vector3(0, 0, 5));
  EXPECT_LE(left, 0.5f + 0.05f);
  EXPECT_LT(glm::length(agent->velocity()), 0.05f);
  EXPECT_LE(agent->remainingDistance(), 0.55f);
  EXPECT_TRUE(agent->hasPath());
  // It turned toward where it went: toward +Z at the end.
  EXPECT_LT(std::fabs(Yaw(npc->transform())), 90.0f);
}

TEST_F(Yard, LongWayRoundIsLongerThanTheStraightLine) {
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  w.Frame(kFrame);
  ASSERT_TRUE(agent->hasPath());
  // Around either end of the wall: at least 2 x sqrt(6.5^2 + 5^2).
  EXPECT_GT(agent->remainingDistance(), 15.5f);
  EXPECT_LT(agent->remainingDistance(), 20.0f);
}

TEST_F(Yard, OffMeshGoalsAreSnapped) {
  struct Case {
    Vector3 goal, expected;
  };
  const Case cases[] = {
      {{3, 3, 5}, {3, 0, 5}},          // above the floor
      {{3, 0, 12}, {3, 0, 9.5f}},      // beyond the edge (the mesh keeps one radius from it)
      {{0, 0.5f, -0.1f}, {0, 0, -0.75f}},  // inside the wall: its nearer side
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(agent->SetDestination(c.goal));
    EXPECT_NEAR(agent->destination().x, c.expected.x, 0.3f);
    EXPECT_NEAR(agent->destination().y, c.expected.y, 0.3f);
    EXPECT_NEAR(agent->destination().z, c.expected.z, 0.3f);
  }
  ASSERT_TRUE(agent->SetDestination({3, 3, 5}));
  Run(8);
  EXPECT_NEAR(npc->transform().position().x, 3, 0.2f);
  EXPECT_NEAR(npc->transform().position().z, 5, 0.2f);
  // Nothing near: refused.
  EXPECT_FALSE(agent->SetDestination({50, 0, 50}));
}

TEST_F(Yard, PathIsPendingBeforeItIsAPath) {
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  EXPECT_TRUE(agent->pathPending());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
  w.Frame(kFrame);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  // Asking for the same place again keeps the path.
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
}

TEST_F(Yard, StoppedAgentLeavesManualTurnsAlone) {
  agent->acceleration = 60;
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  Run(0.5f);
  const Vector3 before = npc->transform().position();
  EXPECT_GT(before.x, 0.5f);
  agent->Stop();
  EXPECT_TRUE(agent->isStopped());
  Run(0.3f);  // brakes
  const Vector3 stopped = npc->transform().position();
  for (int i = 0; i < 30; ++i) {
    npc->transform().SetRotation(Euler(0, 200 + i, 0));  // a script turning it
    w.Frame(kFrame);
    EXPECT_NEAR(std::fmod(npc->transform().eulerAngles().y + 360, 360.0f), 200.0f + i, 0.01f);
  }
  EXPECT_LT(glm::length(npc->transform().position() - stopped), 0.01f);
  EXPECT_TRUE(agent->hasPath());
  agent->Resume();
  Run(3);
  EXPECT_NEAR(npc->transform().position().x, 8, 0.2f);
}

TEST_F(Yard, SpeedAndPauseApply) {
  agent->speed = 2;
  agent->acceleration = 100;
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  Run(1);
  EXPECT_NEAR(glm::length(agent->velocity()), 2, 0.1f);
  const Vector3 p = npc->transform().position();
  w.time().timeScale = 0;
  Run(1);
  EXPECT_EQ(npc->transform().position(), p);
  w.time().timeScale = 1;
  agent->speed = 4;
  Run(0.5f);
  EXPECT_NEAR(glm::length(agent->velocity()), 4, 0.2f);
}

TEST_F(Yard, WarpAndPlacementOnTheMesh) {
  GameObject* far = w.CreateObject("Far");
  far->transform().SetPosition({0, 50, 0});
  auto* lost = far->AddComponent<NavMeshAgent>();
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_FALSE(lost->SetDestination({0, 0, 5}));
  EXPECT_TRUE(lost->Warp({2, 0, 5}));
  EXPECT_TRUE(lost->isOnNavMesh());
  EXPECT_NEAR(far->transform().position().y, 0, 0.3f);
  // Moving an agent's object by hand puts the agent there.
  ASSERT_TRUE(agent->SetDestination({-8, 0, -5}));
  w.Frame(kFrame);
  npc->transform().SetPosition({5, 0, -8});
  Run(6);
  EXPECT_NEAR(npc->transform().position().x, -8, 0.3f);
  EXPECT_NEAR(npc->transform().position().z, -5, 0.3f);
  // Disabled: off the mesh; enabled again: back on it where it stands.
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  Vector3 hit;
  EXPECT_TRUE(NavMesh::SamplePosition({1, 1, 1}, hit, 2));
  EXPECT_FALSE(NavMesh::SamplePosition({1, 40, 1}, hit, 2));
}

TEST_F(Yard, AgentsKeepGoingWhenTheWorldShiftsOrTheMeshIsRebuilt) {
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  Run(2);
  // Recentring: every root moves, the mesh is told, the walk goes on.
  const Vector3 p(100, 0, -40);
  for (GameObject* r : w.roots()) r->transform().SetPosition(r->transform().position() - p);
  NavMesh::ShiftOrigin(-p);
  EXPECT_NEAR(agent->destination().x, -100, 0.3f);
  EXPECT_NEAR(agent->destination().z, 45, 0.3f);
  EXPECT_FALSE(Run(2)) << "went through the wall";
  // Built again where everything now stands, mid-walk: the destination holds.
  NavigationWorld::Of(w).Invalidate();
  EXPECT_FALSE(Run(6));
  const Vector3 end = npc->transform().position();
  EXPECT_NEAR(end.x, -100, 0.2f);
  EXPECT_NEAR(end.z, 45, 0.2f);
  EXPECT_EQ(NavigationWorld::Of(w).stats().source, NavMeshStats::Source::Built);
}

// A script listed before the agent asks for it in its Awake, before the
// agent's own OnEnable has run (as NPCs do when they wake up).
struct AsksInAwake : Component {
  static constexpr const char* kTypeName = "NavigationTestAsksInAwake";
  bool onMesh = false, going = false;
  void Awake() override {
    auto* a = GetComponent<NavMeshAgent>();
    onMesh = a->isOnNavMesh();
    going = a->SetDestination({4, 0, -8});
  }
};

TEST_F(Yard, AgentAnswersBeforeItsOwnOnEnable) {
  GameObject* o = w.CreateObject("Early");
  o->SetActive(false);
  o->transform().SetPosition({-4, 0, -8});
  auto* asks = o->AddComponent<AsksInAwake>();
  o->AddComponent<NavMeshAgent>();
  o->SetActive(true);
  EXPECT_TRUE(asks->onMesh);
  EXPECT_TRUE(asks->going);
  Run(4);
  EXPECT_NEAR(o->transform().position().x, 4, 0.1f);
  EXPECT_NEAR(o->transform().position().z, -8, 0.1f);
  o->SetActive(false);
  EXPECT_FALSE(o->GetComponent<NavMeshAgent>()->isOnNavMesh());
}

TEST(Navigation, ManyAgentsShareTheCrowd) {
  World w;
  Box(w, "Floor", {0, -0.5f, 0}, {40, 1, 40});
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 40; ++i) {
    GameObject* o = w.CreateObject("A" + std::to_string(i));
    o->transform().SetPosition({-15.0f + (i % 10) * 1.5f, 0, -15.0f + (i / 10) * 1.5f});
    agents.push_back(o->AddComponent<NavMeshAgent>());
  }
  for (NavMeshAgent* a : agents) ASSERT_TRUE(a->SetDestination(a->transform().position() + Vector3(20, 0, 20)));
  for (int i = 0; i < 60 * 15; ++i) w.Frame(kFrame);
  int arrived = 0;
  for (NavMeshAgent* a : agents) arrived += glm::length(a->transform().position() - a->destination()) < 1.0f;
  EXPECT_GE(arrived, 36);
}

}  // namespace
