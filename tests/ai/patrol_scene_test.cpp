// The shipped patrol scene: the route of four waypoints walked in order, the
// one-waypoint post ending in a watch, every NPC registered; and the allies
// by the player taking on the armed patrol, which fires back and falls to
// them, never picking the player and never hitting each other.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "shipped_scene.h"

using namespace engine;

namespace {

bool IsAlly(const nlohmann::json& path) { return path.get<std::string>().rfind("Ally", 0) == 0; }

TEST(PatrolScene, GuardsPatrolAndWatchOnTheirOwn) {
  zorn_test::ShippedScene scene("PatrolTest");
  ASSERT_TRUE(scene.loaded);
  // Without the allies nobody stops the patrol to fight.
  for (const char* ally : {"Ally 1", "Ally 2"}) {
    GameObject* o = scene.w.Find(ally);
    ASSERT_TRUE(o) << ally;
    o->SetActive(false);
  }
  testsupport::Frames(scene.w, 60 * 30);
  const auto lines = scene.Lines();

  EXPECT_EQ(testsupport::OfKind(lines, "npc_registered").size(), 3u);
  std::vector<int> patrol;
  bool sentryWatches = false;
  for (const auto& l : testsupport::OfKind(lines, "npc_waypoint"))
    if (l["object"] == "Patrol") patrol.push_back(l["index"]);
  for (const auto& l : testsupport::OfKind(lines, "npc_state"))
    if (l["object"] == "Sentry" && l["state"] == "watch" && l["from"] == "patrol") sentryWatches = true;
  ASSERT_GE(patrol.size(), 5u);
  EXPECT_EQ(std::vector<int>(patrol.begin(), patrol.begin() + 5), (std::vector<int>{0, 1, 2, 3, 2}));
  EXPECT_TRUE(sentryWatches);
}

TEST(PatrolScene, TheAlliesTakeOnTheArmedPatrolAndLeaveThePlayerAndEachOtherAlone) {
  zorn_test::ShippedScene scene("PatrolTest");
  ASSERT_TRUE(scene.loaded);
  testsupport::Frames(scene.w, 60 * 90);
  const auto lines = scene.Lines();

  EXPECT_EQ(testsupport::OfKind(lines, "npc_registered").size(), 5u);
  bool patrolFired = false, patrolHit = false;
  for (const auto& l : testsupport::OfKind(lines, "npc_shot")) {
    if (l["object"] == "Patrol") patrolFired = true;
    if (IsAlly(l["object"]) && l["outcome"] == "hit") {
      EXPECT_FALSE(IsAlly(l["hit"])) << l.dump();
      if (l["hit"].get<std::string>().rfind("Patrol", 0) == 0) patrolHit = true;
    }
  }
  EXPECT_TRUE(patrolFired) << "the patrol carries a weapon";
  EXPECT_TRUE(patrolHit);
  const auto deaths = testsupport::OfKind(lines, "npc_died");
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0]["object"], "Patrol");
  EXPECT_EQ(deaths[0]["cause"], "npc");
  for (const auto& l : testsupport::OfKind(lines, "npc_target")) {
    if (IsAlly(l["object"])) {
      EXPECT_NE(l["target"], "player") << l.dump();
    }
  }
}

}  // namespace
