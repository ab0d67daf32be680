// Steady-state frames, physics steps, queries and crowd updates allocate
// nothing: counted through the global operator new and the allocator hooks
// of Bullet and Detour.
#include <gtest/gtest.h>

#include <functional>

#include "support/alloc_count.h"
#include "engine/core/reflect.h"
#include "engine/core/trace.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {
// Counts callbacks without allocating.
struct Tally : Component {
  static constexpr const char* kTypeName = "PhysicsTestTally";
  int contacts = 0, triggers = 0;
  // Counts a callback once if it carries at least one contact point, however many there are.
  void OnCollisionStay(const Collision& c) override { contacts += c.contactCount() > 0; }
  void OnTriggerStay(Collider&) override { ++triggers; }
};

using Counting = alloccount::CountLibraryAllocations;

TEST(SteadyState, PhysicsFramesStepsAndQueriesAllocateNothing) {
  // Declared before the World and so destroyed after it.
  const Counting count;
  World w;
  MakeBox(w, "Floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* ground = w.CreateObject("Ground");
  ground->transform().SetPosition({-20, 0, 10});
  auto* terrain = ground->AddComponent<TerrainCollider>();
  // 9 x 9 samples need the 81 heights given below, so change the two together.
  terrain->resolution = 9;
  terrain->size = {40, 2, 10};
  terrain->heights.assign(81, 0.25f);
  auto* zone = MakeBox(w, "Zone", {0, 1, 0}, {6, 2, 6}, 0, true)->AddComponent<Tally>();
  // Five rows of ten, 2 m apart: ball 23 starts at x = -4, z = -1.
  for (int i = 0; i < 50; ++i) MakeBall(w, "Ball" + std::to_string(i), {-10.0f + (i % 10) * 2, 0.5f, -5.0f + (i / 10) * 2}, 0.5f);
  GameObject* player = MakeWalker(w, "Player", {0, 1, 0});
  auto* tally = player->AddComponent<Tally>();
  std::vector<RaycastHit> hits;
  std::vector<Collider*> found;
  // The test's own result lists get their room up front, so that their growth is not counted
  // against the queries.
  hits.reserve(64);
  found.reserve(64);
  // One frame of play: drives the player, steps the world, then runs casts and overlaps against
  // the boxes, the balls and the terrain. The results are dropped, since what counts is that
  // getting them allocates nothing.
  auto frame = [&](int i) {
    auto* rb = player->GetComponent<Rigidbody>();
    // Sways the player along x but keeps its vertical velocity, so that gravity and the floor go
    // on acting on it.
    rb->SetVelocity({std::sin(i * 0.05f), rb->velocity().y, 0});
    // Every third frame is two steps long, so the measurement also covers frames that have to
    // catch up.
    w.Frame(i % 3 == 0 ? 2 * kStep : kStep);
    RaycastHit h;
    Physics::Raycast({0, 5, 0}, {0, -1, 0}, h, 10);
    Physics::RaycastAll({-20, 0.5f, -5}, {1, 0, 0}, hits, 40);
    Physics::SphereCast({0, 3, 0}, 0.3f, {0, -1, 0}, h, 5);
    const Vector3 p = player->transform().position();
    Physics::CapsuleCast(p, p + Vector3(0, 0.5f, 0), 0.225f, {1, 0, 0}, h, 2);
    Physics::CheckCapsule(p + Vector3(0, 0.6f, 0), p + Vector3(0, 1.2f, 0), 0.45f);
    Physics::OverlapSphere({0, 0.5f, 0}, 3, found);
    Physics::OverlapSphere({0, 0.5f, 12}, 2, found);
    Physics::SphereCast({0, 3, 12}, 0.3f, {0, -1, 0}, h, 5);
  };
  for (int i = 0; i < 300; ++i) frame(i);  // settle and let every buffer grow
  const long n = alloccount::Measure([&] {
    // Continues the numbering of the warm-up, so the player's sway goes on without a jump.
    for (int i = 300; i < 400; ++i) frame(i);
  });
  EXPECT_EQ(n, 0);
  // Shows that the callbacks really ran. A world in which nothing touched would pass the zero
  // check without proving much.
  EXPECT_GT(tally->contacts, 100);
  EXPECT_GT(zone->triggers, 100);
}

TEST(SteadyState, CrowdUpdatesAllocateNothing) {
  const Counting count;
  World w;
  MakeBox(w, "Floor", {0, -0.5f, 0}, {40, 1, 40});
  MakeBox(w, "Wall", {0, 1, 0}, {20, 2, 0.5f});
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 10; ++i) {
    GameObject* o = w.CreateObject("A" + std::to_string(i));
    o->transform().SetPosition({-9.0f + i * 2, 0, -10});
    agents.push_back(o->AddComponent<NavMeshAgent>());
  }
  auto frame = [&](int i) {
    // Back and forth across the wall; the same destination asked again
    // keeps the path.
    const float z = (i / 400) % 2 ? -10.0f : 10.0f;
    // Every agent asks again in every frame, so repeated requests are part of what is measured.
    for (size_t k = 0; k < agents.size(); ++k) agents[k]->SetDestination({-9.0f + k * 2.0f, 0, z});
    w.Frame(1.0f / 60);
    for (NavMeshAgent* a : agents) (void)a->remainingDistance();
  };
  // Frame numbers stay below 400, so z is 10 throughout. The first requests and the growth of
  // buffers fall into these 200 frames, outside the measurement.
  for (int i = 0; i < 200; ++i) frame(i);
  const long n = alloccount::Measure([&] {
    for (int i = 200; i < 300; ++i) frame(i);
  });
  EXPECT_EQ(n, 0);
  // The agents start at z = -10, so this shows that the crowd was moving and not standing idle.
  EXPECT_GT(agents[0]->transform().position().z, -9.0f);
}

}  // namespace

namespace {
// Per-frame work of the kind every game component does: an Update, a routine
// that waits game seconds and frames, a repeating scheduled call, messages.
struct Busy : Component {
  static constexpr const char* kTypeName = "SteadyStateBusy";
  int updates = 0, beats = 0, hits = 0;
  void Start() override {
    StartRoutine("Patrol", Patrol());
    // Repeats every 0.1 s, so the 2 s measured alone bring about 20 beats, well above the 10 asked
    // for.
    InvokeRepeating("Beat", [this] { ++beats; }, 0, 0.1f);
  }
  void Update() override {
    ++updates;
    // Finds Hit by its name through the registration in Reflect. Each update sends 1, so hits
    // equals updates when no message is lost.
    gameObject().SendMessage("Hit", 1);
  }
  void Hit(int n) { hits += n; }
  // Never returns, so each component keeps one coroutine for the whole test and the measured
  // frames only suspend and resume it.
  Routine Patrol() {
    for (;;) {
      co_await Wait(0.05f);
      co_await NextFrame();
    }
  }
  static void Reflect(TypeBuilder<Busy>& t);
};
}  // namespace

// The name must be the one Update sends, as nothing ties the two together at compile time.
void Busy::Reflect(TypeBuilder<Busy>& t) { t.message("Hit", &Busy::Hit); }

TEST(SteadyState, FramesOfComponentsRoutinesAndScheduledCallsAllocateNothing) {
  World w;
  std::vector<Busy*> busy;
  for (int i = 0; i < 200; ++i) busy.push_back(w.CreateObject("Busy")->AddComponent<Busy>());
  for (int i = 0; i < 30; ++i) w.Frame(1.0f / 60);  // warm-up: lists and pools reach their size
  const Counting hooks;
  const long n = alloccount::Measure([&] {
    for (int i = 0; i < 120; ++i) w.Frame(1.0f / 60);
  });
  EXPECT_EQ(n, 0);
  EXPECT_GT(busy.front()->beats, 10);
  EXPECT_EQ(busy.front()->hits, busy.front()->updates);
}

namespace {
// Reports a moment to the trace every frame, the way game code does.
struct Reporter : Component {
  static constexpr const char* kTypeName = "SteadyStateReporter";
  // Long enough to live on the heap, so a copy of it made while reporting would show up in the
  // count.
  std::string weapon = "a weapon name longer than any small-string buffer";
  int shots = 0;
  void Update() override {
    ++shots;
    trace::Emit(trace::Kind{"shot"}, {{"weapon", weapon}, {"ammo", 30 - shots % 30}, {"spread", 0.25f}, {"head", shots % 2 == 0}});
    // Odd shots set 1 and even ones 0.5, so the value differs from the frame before.
    Time::SetTimeScale(shots % 2 ? 1.0f : 0.5f);  // a time_scale line each frame
  }
};
}  // namespace

TEST(SteadyState, TracedMomentsAllocateNothingWithTheTraceOffOrOn) {
  World w;
  for (int i = 0; i < 20; ++i) w.CreateObject("Reporter")->AddComponent<Reporter>();
  const Counting hooks;
  // Warm-up with the trace off. Opening it later brings buffers of its own, which is why a second
  // warm-up follows there.
  for (int i = 0; i < 30; ++i) w.Frame(1.0f / 60);
  ASSERT_FALSE(trace::On());
  EXPECT_EQ(alloccount::Measure([&] {
    for (int i = 0; i < 120; ++i) w.Frame(1.0f / 60);
  }), 0);

  // Lines go through the whole writing path but leave no file behind.
  ASSERT_TRUE(trace::Open("/dev/null", nullptr));
  for (int i = 0; i < 30; ++i) w.Frame(1.0f / 60);
  EXPECT_EQ(alloccount::Measure([&] {
    for (int i = 0; i < 120; ++i) w.Frame(1.0f / 60);
  }), 0);
  // The trace belongs to the process and not to the World, so leaving it open would carry over
  // into later tests.
  trace::Close();
}
