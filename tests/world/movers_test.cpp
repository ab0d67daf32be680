// The hazard yard's lift and platform: how they move and turn (the run
// trace's "mover" lines), the player riding the platform, a casing landing
// on it going back to its pool, and a steady ride allocating nothing.
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "player/fps_rigid_body_walker.h"
#include "support/alloc_count.h"
#include "weapons/kiv_object_pool.h"
#include "world/hazard_yard_fixture.h"
#include "world/moving_elevator.h"
#include "world/moving_platform.h"

namespace {

using nlohmann::json;
using zorn_test::HazardYard;

// The shipped speed, 0.01 m per 1/60 s, over one physics step of 0.02 s.
constexpr float kStep = 0.012f;

TEST_F(HazardYard, TheLiftRisesOneStepThenGoesBetweenItsLowPointAndItsStart) {
  engine::GameObject* lift = w.Find("Lift");
  ASSERT_TRUE(lift && lift->GetComponent<game::MovingElevator>());
  const float start = lift->transform().position().y;
  const float low = w.Find("Lift Bottom")->transform().position().y;
  float lowest = start, highest = start;
  float first = start;
  Play("", 16.0f, [&] {
    const float y = lift->transform().position().y;
    if (first == start) first = y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  });
  EXPECT_NEAR(first, start + kStep, 1e-4f) << "upward first";
  // Past each end by at most one step.
  EXPECT_LT(lowest, low);
  EXPECT_GE(lowest, low - kStep - 1e-4f);
  EXPECT_LE(highest, start + kStep + 1e-4f);
  std::vector<json> turns;
  for (const json& l : Lines("mover"))
    if (l["object"] == "Lift") turns.push_back(l);
  ASSERT_GE(turns.size(), 3u);
  EXPECT_EQ(turns[0]["direction"], -1);
  EXPECT_LT(turns[0]["t"].get<double>(), 0.1) << "down after its first step";
  EXPECT_EQ(turns[1]["direction"], 1);
  EXPECT_EQ(turns[2]["direction"], -1);
  // 3.5 m each way at 0.6 m/s.
  EXPECT_NEAR(turns[1]["t"].get<double>() - turns[0]["t"].get<double>(), 3.5 / 0.6, 0.05);
}

TEST_F(HazardYard, ThePlatformGoesOnTheDiagonalAndTurnsByTheZOfItsEnds) {
  engine::GameObject* deck = w.Find("Platform");
  ASSERT_TRUE(deck);
  const engine::Vector3 start = deck->transform().position();
  float maxZ = start.z, minZ = start.z;
  bool onDiagonal = true;
  Play("", 30.0f, [&] {
    const engine::Vector3 p = deck->transform().position();
    maxZ = std::max(maxZ, p.z);
    minZ = std::min(minZ, p.z);
    onDiagonal = onDiagonal && std::fabs((p.x + p.z) - (start.x + start.z)) < 1e-3f && p.y == start.y;
  });
  EXPECT_TRUE(onDiagonal) << "x falls as z rises";
  EXPECT_GT(maxZ, -6 - kStep);
  EXPECT_LE(maxZ, -6 + kStep + 1e-4f);
  EXPECT_LT(minZ, -14 + kStep);
  EXPECT_GE(minZ, -14 - kStep - 1e-4f);
  std::vector<json> turns;
  for (const json& l : Lines("mover"))
    if (l["object"] == "Platform") turns.push_back(l);
  ASSERT_GE(turns.size(), 2u);
  EXPECT_EQ(turns[0]["direction"], -1);
  EXPECT_EQ(turns[1]["direction"], 1);
}

TEST_F(HazardYard, ThePlayerRidesThePlatformAndACasingLandingOnItGoesBackToThePool) {
  engine::GameObject* deck = w.Find("Platform");
  ASSERT_TRUE(deck);
  Play("at 0 send Yard StartAt \"Before Platform\"\nat 0.3 axis Joystick Move Y 1\nat 1.0 axis Joystick Move Y 0\n",
       1.5f);
  ASSERT_TRUE(walker->playerParented) << "on board at z " << Pos().z;
  const engine::Vector3 boarded = Pos(), deckAt = deck->transform().position();
  Play("", 3.0f);
  const engine::Vector3 carried = deck->transform().position() - deckAt;
  ASSERT_GT(carried.z, 1.0f);
  EXPECT_NEAR(Pos().x - boarded.x, carried.x, 0.1f);
  EXPECT_NEAR(Pos().z - boarded.z, carried.z, 0.1f);
  EXPECT_TRUE(walker->grounded);

  // A rifle casing dropped onto the deck beside the player.
  auto* pool = game::KivObjectPool::instance();
  ASSERT_TRUE(pool);
  const engine::Vector3 above = deck->transform().position() + engine::Vector3(1, 0.4f, 1);
  engine::GameObject* shell = pool->SpawnPooledObj(10, above, engine::Quaternion(1, 0, 0, 0));
  ASSERT_TRUE(shell && shell->activeSelf());
  Play("", 1.0f);
  EXPECT_FALSE(shell->activeSelf()) << "recycled on touching the platform";
  EXPECT_EQ(shell->transform().parent(), &pool->transform());
}

TEST_F(HazardYard, ASteadyRideOnThePlatformAllocatesNothing) {
  const alloccount::CountLibraryAllocations libraryHooks;
  Play("at 0 send Yard StartAt \"Before Platform\"\nat 0.3 axis Joystick Move Y 1\nat 1.0 axis Joystick Move Y 0\n",
       2.0f);
  ASSERT_TRUE(walker->playerParented);
  runTrace.Close();  // trace lines name objects by path, built as text
  Play("", 1.0f);     // the rig's own routines settle
  const long n = alloccount::Measure([&] { Play("", 2.0f); });
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(walker->playerParented) << "still riding";
}

}  // namespace
