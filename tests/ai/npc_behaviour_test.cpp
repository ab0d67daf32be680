// NPC behaviour on a small navigation mesh: the spawn roll, patrol routes
// walked back and forth (and once), a one-waypoint route, following the
// player at run and walk speeds, and the use-button orders with the joke.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "ai/npc_registry.h"
#include "ai/waypoint_group.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "main_camera.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using namespace engine;
using game::AI;
using game::NPCRegistry;
using game::WaypointGroup;

namespace {

constexpr float kFrame = 1.0f / 60;

// SetUp makes no floor, so a test whose NPCs must walk calls Floor() itself, and one that wants
// them without a mesh leaves it out. The player waits in a corner, clear of the routes used below.
struct NpcWorld : zorn_test::RegistryWorld {
  void SetUp() override { MakeRegistryAndPlayer({-12, 1, -12}); }
  void Floor() {
    GameObject* f = w.CreateObject("Floor");
    // The box is 1 thick and centred at -0.5, so its top lies at y = 0, the height the waypoints
    // and NPCs are given.
    f->transform().SetPosition({0, -0.5f, 0});
    f->AddComponent<BoxCollider>()->size = {30, 1, 30};
  }
  WaypointGroup* Route(const std::vector<Vector3>& points) {
    GameObject* g = w.CreateObject("Route");
    // The waypoints become children in the order of `points` before the group is added; the index
    // in a trace line is compared with that order.
    for (size_t i = 0; i < points.size(); ++i)
      w.CreateObject("Waypoint " + std::to_string(i), &g->transform())->transform().SetPosition(points[i]);
    return g->AddComponent<WaypointGroup>();
  }
  // An NPC set up by `setUp` before it is first enabled.
  template <class F>
  AI* Npc(const std::string& name, const Vector3& at, F&& setUp, bool withAgent = true) {
    GameObject* o = w.CreateObject(name);
    // The object stays inactive while its components are added and filled in, so what AI does when
    // first enabled sees the values from `setUp` and not the defaults.
    o->SetActive(false);
    o->transform().SetPosition(at);
    if (withAgent) o->AddComponent<NavMeshAgent>();
    AI* ai = o->AddComponent<AI>();
    setUp(*ai);
    o->SetActive(true);
    return ai;
  }
  // Adding a half rounds to the nearest frame: 0.7 s gives 42 frames even if the float division
  // lands just below 42.
  void RunFor(float seconds) { testsupport::Frames(w, static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  float Now() const { return static_cast<float>(w.time().time); }
};

// Make it before the NPC whose events are wanted. The constructor uses EXPECT because a fatal
// ASSERT cannot return from a constructor.
struct TraceFile : testsupport::RunTraceFile {
  TraceFile() { EXPECT_TRUE(Open("npc_trace")); }
  // Closes the trace before reading it back, so call this after the last frame of interest.
  std::vector<nlohmann::json> Lines(std::string_view kind) {
    Close();
    return testsupport::OfKind(testsupport::ReadTrace(path()), kind);
  }
};

TEST_F(NpcWorld, TheSpawnRollKeepsAboutTheChanceAndRemovesTheRest) {
  // Without a navigation mesh the NPCs stay inert; the roll happens anyway.
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    // Fixed seeds make the rolls repeatable; four of them keep the result from resting on one
    // lucky sequence.
    Random::Seed(seed);
    registry->Npcs.clear();
    std::vector<Ref<GameObject>> made;
    for (int i = 0; i < 300; ++i)
      made.emplace_back(&Npc("NPC", {0, 0, 0}, [](AI& ai) { ai.randomSpawnChance = 0.3f; }, false)->gameObject());
    // One frame is enough for the rolls and the removals. A Ref to a removed object then tests
    // false, which is how the survivors are counted.
    w.Frame(kFrame);
    int alive = 0;
    for (const Ref<GameObject>& o : made) alive += o ? 1 : 0;
    EXPECT_EQ(static_cast<int>(registry->Npcs.size()), alive) << "seed " << seed;
    for (const Ref<AI>& ai : registry->Npcs) EXPECT_TRUE(ai) << "a removed NPC stayed registered";
    // 300 rolls at 0.3: 90 expected, a standard deviation of about 8.
    EXPECT_GT(alive, 90 - 30) << "seed " << seed;
    // The margin of 30 is almost four standard deviations, so a correct roll hardly ever leaves
    // it, while a chance of 0.5 (about 150 alive) would.
    EXPECT_LT(alive, 90 + 30) << "seed " << seed;
    // The survivors go before the next seed, which must count its own 300 alone.
    for (const Ref<GameObject>& o : made)
      if (GameObject* g = o.get()) w.DestroyImmediate(g);
  }
}

TEST_F(NpcWorld, AnNpcOffTheMeshSaysSoAndStaysInert) {
  // This NPC has an agent, but without Floor() there is no mesh to put it on, so not even the
  // standing watch may start.
  AI* npc = Npc("Lost", {0, 0, 0}, [](AI&) {});
  RunFor(1);
  EXPECT_EQ(npc->mode(), "inert");
  EXPECT_FALSE(npc->IsRoutineRunning("StandWatch"));
}

std::vector<int> Indices(const std::vector<nlohmann::json>& lines) {
  std::vector<int> out;
  for (const auto& l : lines) out.push_back(l["index"]);
  return out;
}

TEST_F(NpcWorld, APatrolWalksTheRouteBackAndForth) {
  Floor();
  WaypointGroup* route = Route({{-8, 0, -8}, {8, 0, -8}, {8, 0, 8}, {-8, 0, 8}});
  TraceFile trace;
  // The guard starts 1 unit from waypoint 0 and the legs are 16 long. Eight reports take 1 + 7 *
  // 16 = 113 units, about 28 s at speed 4, which fits in the 40 s run.
  AI* npc = Npc("Guard", {-8, 0, -7}, [&](AI& ai) {
    ai.waypointGroup = route;
    ai.walkSpeed = 4;
  });
  RunFor(40);
  const std::vector<int> reached = Indices(trace.Lines("npc_waypoint"));
  ASSERT_GE(reached.size(), 8u);
  // Each end is reported once before the walk turns round: 3 is followed by 2, not by another 3.
  // Later reports are ignored, as their number depends on the walking time.
  EXPECT_EQ(std::vector<int>(reached.begin(), reached.begin() + 8), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
  EXPECT_EQ(npc->mode(), "patrol");
}

TEST_F(NpcWorld, RoutesThatEndInAWatch) {
  struct Case {
    const char* what;
    std::vector<Vector3> points;
    bool once;
    int reached;  // waypoint reports before the watch
  } cases[] = {
      {"patrol once stops at the last waypoint", {{-8, 0, -8}, {8, 0, -8}, {8, 0, 8}, {-8, 0, 8}}, true, 4},
      {"a one-waypoint route", {{6, 0, 6}}, false, 1},
  };
  Floor();
  for (const Case& c : cases) {
    WaypointGroup* route = Route(c.points);
    TraceFile trace;
    AI* npc = Npc(c.what, {-8, 0, -7}, [&](AI& ai) {
      ai.waypointGroup = route;
      ai.walkSpeed = 4;
      ai.patrolOnce = c.once;
    });
    RunFor(40);
    EXPECT_EQ(npc->mode(), "watch") << c.what;
    // Neither route ends where the NPC was placed, so equality shows that the last waypoint became
    // its start position.
    EXPECT_EQ(npc->startPosition, c.points.back()) << c.what;
    const Vector3 p = npc->transform().position();
    // Height is left out, so the comparison is of ground distance alone.
    EXPECT_LT(glm::distance(Vector3(p.x, 0, p.z), c.points.back()), npc->pickNextDestDist) << c.what;
    EXPECT_EQ(static_cast<int>(trace.Lines("npc_waypoint").size()), c.reached) << c.what;
    // The NPC goes before the route because its waypointGroup refers to it. Both must go, or the
    // next case would share the floor with this guard.
    w.DestroyImmediate(&npc->gameObject());
    w.DestroyImmediate(&route->gameObject());
  }
}

TEST_F(NpcWorld, AFollowerRunsFarOffWalksTwoSecondsLaterAndStopsClose) {
  Floor();
  player->transform().SetPosition({-10, 1, 0});
  AI* ally = Npc("Ally", {10, 0, 0}, [](AI& ai) { ai.followPlayer = true; });
  RunFor(0.5f);
  EXPECT_EQ(ally->speedAmt, ally->runSpeed) << "20 m away";
  EXPECT_EQ(ally->mode(), "follow");

  // Hold the player 4 m ahead (between 2.5 and 5): still running until 2 s
  // after the last time it had to run, then walking.
  auto hold = [&](float d, float seconds) {
    // The ally keeps moving, so the player is put back `d` units ahead before every frame; placed
    // once, the gap would close.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      const Vector3 a = ally->transform().position();
      player->transform().SetPosition({a.x - d, 1, a.z});
      w.Frame(kFrame);
    }
  };
  hold(4, 0.1f);
  const float lastRun = ally->lastRunTime;
  hold(4, 1.5f);
  EXPECT_EQ(ally->speedAmt, ally->runSpeed) << "within 2 s of running";
  hold(4, 1.0f);
  // Checks the timing of the test itself: 2.5 s were held since lastRun was read, which leaves the
  // ally time to notice that its 2 s are over.
  EXPECT_GT(Now(), lastRun + 2.3f);
  EXPECT_EQ(ally->speedAmt, ally->walkSpeed) << "2 s after running";
  hold(1.5f, 0.7f);
  EXPECT_EQ(ally->speedAmt, 0) << "within pickNextDestDist";
}

struct Voiced : NpcWorld {
  std::shared_ptr<const AudioClip> follow = AudioClip::Make("Follow", 0.5f);
  std::shared_ptr<const AudioClip> joke = AudioClip::Make("Joke", 3);
  AI* ally = nullptr;
  void SetUp() override {
    NpcWorld::SetUp();
    Floor();
    ally = Npc("Ally", {0, 0, 0}, [&](AI& ai) {
      ai.followOnUse = true;
      // The four replies share one clip, so comparing the clip with `joke` is enough to tell a
      // joke from an answer.
      ai.followFx1 = ai.followFx2 = ai.stayFx1 = ai.stayFx2 = follow;
      ai.jokeFx = joke;
    });
    RunFor(1);
  }
  // `count` presses, `gap` seconds apart; returns how many jokes started.
  int Presses(int count, float gap) {
    int jokes = 0;
    for (int i = 0; i < count; ++i) {
      ally->CommandNPC();
      // jokePlaying must equal the time of this very press, otherwise a joke still sounding from
      // an earlier press would be counted again. No frame runs in between, so exact equality
      // holds.
      if (ally->vocalFx->clip == joke && ally->vocalFx->isPlaying() && ally->jokePlaying == Now()) ++jokes;
      RunFor(gap);
    }
    return jokes;
  }
};

TEST_F(Voiced, UseTogglesFollowAtMostOnceInHalfASecond) {
  struct Case {
    float gap;        // between two presses
    bool following;   // after the second
  } cases[] = {{0.1f, true}, {0.45f, true}, {0.6f, false}, {1.0f, false}};
  for (const Case& c : cases) {
    ally->followPlayer = false;
    // Dating the last order 1 s back keeps the first press of each case outside the half second in
    // which presses are ignored.
    ally->commandedTime = Now() - 1;
    ally->CommandNPC();
    ASSERT_TRUE(ally->followPlayer) << "gap " << c.gap;
    RunFor(c.gap);
    ally->CommandNPC();
    EXPECT_EQ(ally->followPlayer, c.following) << "gap " << c.gap;
    RunFor(1);
  }
}

TEST_F(Voiced, TheJokeNeedsThirtyFourRapidPressesInARow) {
  EXPECT_EQ(Presses(33, 0.1f), 0);
  EXPECT_EQ(Presses(1, 0.1f), 1) << "the 34th press";
  EXPECT_EQ(ally->jokeCount, 0);
  EXPECT_EQ(Presses(20, 0.1f), 0);
  RunFor(0.5f);  // a pause resets the count
  // Without the reset, the two runs of 20 would add up to 40 and pass the 34 needed for a joke.
  EXPECT_EQ(Presses(20, 0.1f), 0);
  EXPECT_LT(ally->jokeCount, 21);
}

}  // namespace
