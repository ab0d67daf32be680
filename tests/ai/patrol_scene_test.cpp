// The shipped patrol scene: the route of four waypoints walked in order, the
// one-waypoint post ending in a watch, every NPC registered, and the allies
// near the player never picking the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using namespace engine;

namespace {

TEST(PatrolScene, GuardsPatrolAndWatchAndAlliesLeaveThePlayerAlone) {
  Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
  const std::string path = testsupport::UniqueTempPath("patrol_scene");
  ASSERT_TRUE(trace::Open(path, nullptr));
  World w;
  ASSERT_TRUE(SceneManager::Of(w).LoadSceneNow("PatrolTest"));
  testsupport::Frames(w, 60 * 30);
  trace::Close();
  const auto lines = testsupport::ReadTrace(path);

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
