// The guards of a built level stand and walk on its navigation mesh: each
// one's start and every waypoint of its route lie on the mesh where they are
// placed (nobody inside a wall or a house), and each leg of the route, the
// way back to the first waypoint included, is a whole path on the mesh.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "ai/waypoint_group.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/prefs.h"
#include "framework/game_manager.h"
#include "framework_test.h"

namespace {

class LevelRoutes : public frameworktest::FrameworkTest {
 protected:
  struct Spot {
    dtPolyRef ref = 0;
    float at[3] = {0, 0, 0};
  };

  void Start(int level) {
    game::GameManager::Instance().CurrentLevel = level;
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
    w.Frame(1.0f / 60);
    nav = engine::NavigationWorld::Find(w);
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->query(), nullptr);
  }

  // The mesh under `p`, found within 0.3 m across and 1 m up or down.
  bool OnMesh(const engine::Vector3& p, Spot& out) const {
    const engine::Vector3 m = nav->ToMesh(p);
    const float centre[3] = {m.x, m.y, m.z};
    const float extents[3] = {0.3f, 1.0f, 0.3f};
    dtQueryFilter filter;
    if (dtStatusFailed(nav->query()->findNearestPoly(centre, extents, &filter, &out.ref, out.at)) || !out.ref)
      return false;
    return std::hypot(out.at[0] - m.x, out.at[2] - m.z) < 0.05f;
  }

  // Whether the mesh joins a to b with a whole path (not the nearest reach).
  bool Walkable(const Spot& a, const Spot& b) const {
    dtQueryFilter filter;
    dtPolyRef path[512];
    int count = 0;
    const dtStatus status = nav->query()->findPath(a.ref, b.ref, a.at, b.at, &filter, path, &count, 512);
    return dtStatusSucceed(status) && !(status & DT_PARTIAL_RESULT) && count > 0 && path[count - 1] == b.ref;
  }

  void CheckEveryRoute(const std::string& enemies, size_t npcs) {
    engine::GameObject* group = w.FindByPath(enemies);
    ASSERT_NE(group, nullptr) << enemies;
    size_t checked = 0;
    for (engine::Transform* child : group->transform().children()) {
      game::AI* ai = child->gameObject().GetComponent<game::AI>();
      if (!ai) continue;
      ++checked;
      const std::string who = child->gameObject().name;
      Spot start;
      ASSERT_TRUE(OnMesh(child->position(), start)) << who << " starts off the mesh";
      ASSERT_TRUE(ai->waypointGroup) << who;
      std::vector<Spot> route;
      for (const auto& point : ai->waypointGroup->wayPoints) {
        ASSERT_TRUE(point) << who;
        Spot s;
        EXPECT_TRUE(OnMesh(point->position(), s)) << who << ": waypoint " << route.size() + 1 << " off the mesh";
        route.push_back(s);
      }
      ASSERT_FALSE(route.empty()) << who;
      EXPECT_TRUE(Walkable(start, route.front())) << who << ": no way to its first waypoint";
      for (size_t i = 0; i + 1 < route.size(); ++i)
        EXPECT_TRUE(Walkable(route[i], route[i + 1])) << who << ": leg " << i + 1 << " is cut";
      EXPECT_TRUE(Walkable(route.back(), route.front())) << who << ": no way back round";
    }
    EXPECT_EQ(checked, npcs) << enemies;
  }

  engine::World w;
  engine::NavigationWorld* nav = nullptr;
};

TEST_F(LevelRoutes, EveryGuardOfTheVillageWalksItsRouteOnTheMesh) {
  Start(4);
  CheckEveryRoute("Levels/Level 4/Enemies", 4);
}

TEST_F(LevelRoutes, TheVillageHousesCutTheMesh) {
  // A fixture of the check itself: straight through a house wall is no
  // walkable spot, and the inside of a house is reached through its door.
  Start(4);
  Spot inside, square, wall;
  engine::GameObject* house = w.FindByPath("Levels/Level 4/Village/House North");
  ASSERT_NE(house, nullptr);
  const engine::Vector3 centre = house->transform().position();
  EXPECT_TRUE(OnMesh(centre + engine::Vector3(0, 0.1f, 0), inside));
  EXPECT_FALSE(OnMesh(centre + engine::Vector3(0, 0.1f, 2.85f), wall)) << "the back wall is solid";
  ASSERT_TRUE(OnMesh(w.FindByPath("Levels/Level 4/Finish 1")->transform().position(), square));
  EXPECT_TRUE(Walkable(square, inside)) << "through the door";
}

TEST_F(LevelRoutes, EveryNpcOfTheHillWalksItsRouteOnTheMesh) {
  // The story's slope guards and the truck's riders (let out later, so
  // still switched off here), and the faction war's allies and raiders.
  struct Case {
    int gameType;
    const char* group;
    size_t npcs;
  } cases[] = {{0, "Levels/Level 5/Enemies", 2}, {0, "Levels/Level 5/Enemies/Truck Group", 3},
               {1, "Levels/Level 5/Faction War", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    engine::Prefs::SetInt("Game Type", c.gameType);
    Start(5);
    CheckEveryRoute(c.group, c.npcs);
  }
}

TEST_F(LevelRoutes, EveryGuardOfTheFinaleWalksItsRouteOnTheMesh) {
  Start(6);
  CheckEveryRoute("Levels/Level 6/Enemies", 5);
}

TEST_F(LevelRoutes, TheBunkersInnerRoomIsReachedThroughItsDoorsAndTheRiverCutsTheMesh) {
  Start(6);
  Spot landing, inner, behindWall, river, farBank;
  ASSERT_TRUE(OnMesh(w.FindByPath("Levels/Level 6/Finish 1")->transform().position(), landing));
  ASSERT_TRUE(OnMesh(w.FindByPath("Levels/Level 6/Finish 2")->transform().position(), inner));
  EXPECT_TRUE(Walkable(landing, inner)) << "through the trenches' gaps and the bunker's doors";
  const engine::Vector3 bunker = w.FindByPath("Levels/Level 6/Bunker")->transform().position();
  EXPECT_FALSE(OnMesh(bunker + engine::Vector3(-4, 0.1f, -5.8f), behindWall)) << "the front wall is solid";
  // The river is for the raft or a swim: no walk across its bed.
  const engine::Vector3 raftNear = w.FindByPath("Levels/Level 6/Raft Near")->transform().position();
  const engine::Vector3 raftFar = w.FindByPath("Levels/Level 6/Raft Far")->transform().position();
  EXPECT_FALSE(OnMesh((raftNear + raftFar) * 0.5f + engine::Vector3(0, 0.1f, 0), river));
  ASSERT_TRUE(OnMesh(w.FindByPath("Levels/Level 6/Finish 3")->transform().position(), farBank));
  EXPECT_FALSE(Walkable(landing, farBank));
}

TEST_F(LevelRoutes, EveryGuardOfTheCrashSiteWalksItsRouteOnTheMesh) {
  Start(3);
  CheckEveryRoute("Levels/Level 3/Enemies", 3);
}

TEST_F(LevelRoutes, TheCrashSiteIsEnteredThroughTheWrecksDoorAndLeftForTheLandingZone) {
  // The pilot waits in the wreck: its walls are solid, its door the way in,
  // and from it a whole path leads round the wreck to the landing zone.
  Start(3);
  const engine::Vector3 wreck = w.FindByPath("Levels/Level 3/Crash Site/Fuselage")->transform().position();
  Spot pilot, wall, door, zone;
  ASSERT_TRUE(OnMesh(w.FindByPath("Levels/Level 3/Pilot")->transform().position(), pilot)) << "the pilot";
  EXPECT_FALSE(OnMesh(wreck + engine::Vector3(0, 0.1f, 1.55f), wall)) << "the north wall is solid";
  EXPECT_FALSE(OnMesh(wreck + engine::Vector3(-2.5f, 0.1f, -1.55f), wall)) << "the south wall beside the door";
  ASSERT_TRUE(OnMesh(w.FindByPath("Levels/Level 3/Finish 1")->transform().position(), door));
  ASSERT_TRUE(OnMesh(w.FindByPath("Levels/Level 3/Finish 2")->transform().position(), zone));
  EXPECT_TRUE(Walkable(pilot, door)) << "out through the door";
  EXPECT_TRUE(Walkable(pilot, zone)) << "on to the landing zone";
  // The hidden groups: the truck's squad heads for the wreck, the
  // helicopter's riflemen stand in the landing zone.
  struct Group {
    const char* path;
    const Spot& goal;
    size_t men;
  };
  for (const Group& g :
       {Group{"Levels/Level 3/Enemies/Truck Squad", door, 3}, Group{"Levels/Level 3/LZ Guards", zone, 2}}) {
    engine::GameObject* group = w.FindByPath(g.path);
    ASSERT_NE(group, nullptr) << g.path;
    size_t men = 0;
    for (engine::Transform* child : group->transform().children()) {
      Spot at;
      ++men;
      ASSERT_TRUE(OnMesh(child->position(), at)) << child->gameObject().name << " is let out off the mesh";
      EXPECT_TRUE(Walkable(at, g.goal)) << child->gameObject().name << " has no way on";
    }
    EXPECT_EQ(men, g.men) << g.path;
  }
}

}  // namespace
