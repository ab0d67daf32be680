// The first two campaign levels of the real "GamePlay" scene, played from a
// fresh data folder by hand-written input-only scripts (sticks, look,
// buttons, taps): won, with every objective completed by a mission object of
// the level, and lost when the player plays carelessly. Every guard's route is
// walkable on the level's navigation mesh.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "ai/waypoint_group.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "framework/game_manager.h"
#include "gameplay_run.h"
#include "support/trace_reader.h"

using nlohmann::json;
using testsupport::OfKind;

namespace {

class CampaignLevels : public frameworktest::GameplayRun {
 protected:
  std::vector<json> Play(int level, const std::string& script) {
    app::RunOptions o = Options(level, script);
    o.trace = (dataDir / "trace.jsonl").string();
    o.stopOn = "level_end";
    EXPECT_EQ(Run(o), app::kExitOk);
    return testsupport::ReadTrace(o.trace);
  }

  // The way the player's fingers play: nothing sent by name, no button
  // pressed by its path.
  static void ExpectInputsOnly(const std::vector<json>& lines) {
    const std::set<std::string> inputs = {"tap", "axis", "press", "release", "key", "pad", "quit"};
    for (const json& s : OfKind(lines, "script"))
      EXPECT_TRUE(inputs.count(s["action"].get<std::string>())) << "line " << s["line"] << ": " << s["action"];
    for (const json& s : OfKind(lines, "script"))
      if (s["action"] == "tap") {
        EXPECT_EQ(s["hit"].get<std::string>().find("Debug"), std::string::npos) << s["hit"];
      }
  }

  static std::vector<std::string> ObjectiveSources(const std::vector<json>& lines) {
    std::vector<std::string> sources;
    for (const json& e : OfKind(lines, "game_event"))
      if (e["event"] == "TaskComplete") sources.push_back(e.value("source", std::string("(no source)")));
    return sources;
  }

  static std::string Outcome(const std::vector<json>& lines) {
    const auto ends = OfKind(lines, "level_end");
    return ends.size() == 1 ? ends[0]["outcome"].get<std::string>() : "none";
  }
};

TEST_F(CampaignLevels, LevelOneIsWonByTheBarrelAtTheGuardPostAndTheWalkToTheBridge) {
  const auto lines = Play(1, "level1_barrel_and_bridge.txt");
  ASSERT_EQ(Outcome(lines), "won");
  ExpectInputsOnly(lines);
  EXPECT_EQ(ObjectiveSources(lines), (std::vector<std::string>{"Levels/Level 1/Tutorial", "Levels/Level 1/Finish 1",
                                                               "Levels/Level 1/Finish 2"}));
  // Both guards fell to the one barrel the player shot.
  const auto blasts = OfKind(lines, "explosion");
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_EQ(blasts[0]["cause"], "shot");
  std::set<std::string> dead;
  for (const json& d : OfKind(lines, "npc_died")) dead.insert(d["object"].get<std::string>());
  EXPECT_EQ(dead, (std::set<std::string>{"Levels/Level 1/Layout/Guards/Guard 1", "Levels/Level 1/Layout/Guards/Guard 2"}));
}

TEST_F(CampaignLevels, LevelTwoIsWonAtTheTowerWithTimeToSpare) {
  const auto lines = Play(2, "level2_tower_and_radio.txt");
  ASSERT_EQ(Outcome(lines), "won");
  ExpectInputsOnly(lines);
  EXPECT_EQ(ObjectiveSources(lines),
            (std::vector<std::string>{"Levels/Level 2/Finish 1", "Levels/Level 2/Radio Watch"}));
  // The radio was shot to pieces up on the platform.
  const auto broken = OfKind(lines, "broken");
  ASSERT_FALSE(broken.empty());
  EXPECT_EQ(broken.back()["object"], "Radio");
  // The countdown still showed at least 20 s when the last objective was done.
  int left = -1;
  for (const json& l : lines) {
    if (l["kind"] == "timer") left = l["left"];
    if (l["kind"] == "objective" && l["left"] == 0) break;
  }
  EXPECT_GE(left, 20);
}

TEST_F(CampaignLevels, CarelessPlayLosesBothLevels) {
  // Level 1 walked upright into the guards' sight, never firing.
  const auto walk = Play(1, "level1_careless_walk.txt");
  EXPECT_EQ(Outcome(walk), "lost");
  EXPECT_FALSE(OfKind(walk, "player_death").empty());
  // Level 2 played to the tower's foot, the radio never shot: the guards left alive end it.
  const auto idle = Play(2, "level2_radio_left_alone.txt");
  EXPECT_EQ(Outcome(idle), "lost");
  EXPECT_EQ(ObjectiveSources(idle), std::vector<std::string>{"Levels/Level 2/Finish 1"});
}

// Every NPC of the level stands on the navigation mesh, and each leg of its
// route (back to the first waypoint too) has a complete path.
void ExpectRoutesWalkable(int level) {
  SCOPED_TRACE("level " + std::to_string(level));
  engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  engine::World w;
  game::GameManager::Instance().CurrentLevel = level;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
  for (int i = 0; i < 2; ++i) w.Frame(1.0f / 60);
  engine::NavigationWorld* nav = engine::NavigationWorld::Find(w);
  ASSERT_TRUE(nav && nav->mesh() && nav->query());
  engine::GameObject* root = w.Find("Levels/Level " + std::to_string(level));
  ASSERT_NE(root, nullptr);
  std::vector<game::AI*> npcs;
  root->GetComponentsInChildren(npcs);
  ASSERT_FALSE(npcs.empty());
  const engine::Vector3 reach(0.3f, 1.0f, 0.3f);
  dtQueryFilter filter;
  for (game::AI* npc : npcs) {
    const std::string who = npc->gameObject().name;
    engine::Vector3 on;
    EXPECT_TRUE(nav->Snap(npc->transform().position(), reach, on)) << who << " stands off the mesh";
    game::WaypointGroup* route = npc->waypointGroup.get();
    ASSERT_NE(route, nullptr) << who;
    const auto& points = route->transform().children();
    ASSERT_GE(points.size(), 2u) << who;
    for (size_t i = 0; i < points.size(); ++i) {
      const engine::Vector3 a = points[i]->position(), b = points[(i + 1) % points.size()]->position();
      engine::Vector3 sa, sb;
      uint32_t ra = 0, rb = 0;
      ASSERT_TRUE(nav->Snap(a, reach, sa, &ra)) << who << ": waypoint " << i << " off the mesh";
      ASSERT_TRUE(nav->Snap(b, reach, sb, &rb)) << who << ": waypoint " << (i + 1) % points.size() << " off the mesh";
      const engine::Vector3 ma = nav->ToMesh(sa), mb = nav->ToMesh(sb);
      const float pa[3] = {ma.x, ma.y, ma.z}, pb[3] = {mb.x, mb.y, mb.z};
      dtPolyRef path[256];
      int count = 0;
      const dtStatus status = nav->query()->findPath(ra, rb, pa, pb, &filter, path, &count, 256);
      ASSERT_TRUE(dtStatusSucceed(status)) << who << ": leg " << i;
      EXPECT_FALSE(dtStatusDetail(status, DT_PARTIAL_RESULT)) << who << ": leg " << i << " is cut off";
      ASSERT_GT(count, 0);
      EXPECT_EQ(path[count - 1], dtPolyRef(rb)) << who << ": leg " << i << " ends short";
    }
  }
}

TEST_F(CampaignLevels, EveryGuardRouteIsWalkableOnTheNavigationMesh) {
  ExpectRoutesWalkable(1);
  ExpectRoutesWalkable(2);
}

}  // namespace
