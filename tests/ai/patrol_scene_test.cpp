// The shipped patrol scene: the route of four waypoints walked in order, the
// one-waypoint post ending in a watch, every NPC registered, and the allies
// near the player never picking the player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "shipped_scene.h"

using namespace engine;

namespace {

TEST(PatrolScene, GuardsPatrolAndWatchAndAlliesLeaveThePlayerAlone) {
  zorn_test::ShippedScene scene("PatrolTest");
  ASSERT_TRUE(scene.loaded);
  testsupport::Frames(scene.w, 60 * 30);
  const auto lines = scene.Lines();

  EXPECT_EQ(testsupport::OfKind(lines, "npc_registered").size(), 5u);
  std::vector<int> patrol;
  bool sentryWatches = false;
  for (const auto& l : testsupport::OfKind(lines, "npc_waypoint"))
    if (l["object"] == "Patrol") patrol.push_back(l["index"]);
  for (const auto& l : testsupport::OfKind(lines, "npc_state"))
    if (l["object"] == "Sentry" && l["state"] == "watch" && l["from"] == "patrol") sentryWatches = true;
  ASSERT_GE(patrol.size(), 5u);
  EXPECT_EQ(std::vector<int>(patrol.begin(), patrol.begin() + 5), (std::vector<int>{0, 1, 2, 3, 2}));
  EXPECT_TRUE(sentryWatches);
  for (const auto& l : testsupport::OfKind(lines, "npc_target")) {
    if (std::string(l["object"]).rfind("Ally", 0) == 0) {
      EXPECT_NE(l["target"], "player") << l.dump();
    }
  }
}

}  // namespace
