// The mover demo scene: a player walking a looping patrol whose corners call
// a radio, collapse a ragdoll and take a crate off the minimap, with a
// camera following from above. Checked through the run trace.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "app/demo_components.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "engine/kits/waypoint_mover.h"
#include "engine/physics/ragdoll.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using namespace engine;

namespace {

TEST(MoverDemo, PatrolCallsRagdollMinimapAndCameraWorkTogether) {
  app::RegisterDemoTypes();
  Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  testsupport::RunTraceFile runTrace;
  ASSERT_TRUE(runTrace.Open("zorn-mover-demo.jsonl"));
  {
    World w;
    ASSERT_TRUE(SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(SceneManager::Of(w).LoadSceneNow("MoverDemo"));
    auto* map = w.Find("Map")->GetComponent<Minimap>();
    auto* ragdoll = w.Find("Dummy")->GetComponent<Ragdoll>();
    GameObject* player = w.Find("Player");
    ASSERT_TRUE(map && ragdoll && player);
    w.Frame(1.0f / 60);  // the markers make their icons when they first run
    std::vector<Minimap::Blip> blips;
    ASSERT_TRUE(map->Collect(blips));
    EXPECT_EQ(blips.size(), 3u) << "the radio and the two crates";
    for (int i = 1; i < 10 * 60 + 30; ++i) w.Frame(1.0f / 60);

    map->Collect(blips);
    EXPECT_EQ(blips.size(), 2u) << "the third corner took crate 2 off the map";
    // The camera hangs 7.5 m above the walking player.
    const Vector3 cam = w.Find("Camera")->transform().position();
    EXPECT_NEAR(glm::length(cam - (player->transform().position() + Vector3(0, 7.5f, 0))), 0, 1e-4f);
    // The dummy lies still on the ground.
    for (const auto& b : ragdoll->bones()) {
      EXPECT_LT(glm::length(b->velocity()), 0.05f) << b->gameObject().name;
      EXPECT_GT(b->worldCenterOfMass().y, 0.04f) << b->gameObject().name;
    }
    EXPECT_TRUE(player->GetComponent<WaypointMover>()->moving()) << "the patrol loops";
  }
  runTrace.Close();
  const auto lines = testsupport::ReadTrace(runTrace.path());
  Application::SetAssetsPath("assets");

  // 10 m legs at 4 m/s: the corners at 2.5, 5, 7.5 and 10 s (frames 150,
  // 300, 450, 600 at 60 fps, or the one after).
  const auto arrivals = testsupport::OfKind(lines, "waypoint");
  ASSERT_EQ(arrivals.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(arrivals[i]["object"], "Player");
    EXPECT_EQ(arrivals[i]["path"], "Patrol");
    EXPECT_EQ(arrivals[i]["index"], i);
    EXPECT_NEAR(arrivals[i]["frame"].get<double>(), 150.0 * (i + 1), 1.0) << i;
  }
  // The second corner collapses the dummy, the third takes crate 2 off the map.
  const auto limp = testsupport::OfKind(lines, "ragdoll");
  ASSERT_EQ(limp.size(), 1u);
  EXPECT_EQ(limp[0]["object"], "Dummy");
  EXPECT_EQ(limp[0]["frame"], arrivals[1]["frame"]);
  const auto removed = testsupport::OfKind(lines, "minimap");
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0]["object"], "Crate 2");
  EXPECT_EQ(removed[0]["op"], "remove_marker");
  EXPECT_EQ(removed[0]["had_icon"], true);
  EXPECT_EQ(removed[0]["frame"], arrivals[2]["frame"]);
}

}  // namespace
