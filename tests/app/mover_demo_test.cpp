// The mover demo scene: a player walking a looping patrol whose corners call
// a radio, collapse a ragdoll and take a crate off the minimap, with a
// camera following from above.
#include <gtest/gtest.h>

#include "app/demo_components.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "engine/kits/waypoint_mover.h"
#include "engine/physics/ragdoll.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"

using namespace engine;

namespace {

size_t Pings() {
  size_t n = 0;
  for (const auto& l : Log::Lines()) n += l.text.find("Radio: Ping received") != std::string::npos;
  return n;
}

TEST(MoverDemo, PatrolCallsRagdollMinimapAndCameraWorkTogether) {
  app::RegisterDemoTypes();
  Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  World w;
  ASSERT_TRUE(SceneManager::Of(w).LoadBuildOrder());
  ASSERT_TRUE(SceneManager::Of(w).LoadSceneNow("MoverDemo"));
  auto* map = w.Find("Map")->GetComponent<Minimap>();
  auto* ragdoll = w.Find("Dummy")->GetComponent<Ragdoll>();
  GameObject* player = w.Find("Player");
  ASSERT_TRUE(map && ragdoll && player);
  auto frames = [&](float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) w.Frame(1.0f / 60);
  };

  // 10 m legs at 4 m/s: the corners come at 2.5, 5, 7.5 and 10 s.
  frames(2.4f);
  EXPECT_EQ(Pings(), 0u);
  std::vector<Minimap::Blip> blips;
  ASSERT_TRUE(map->Collect(blips));
  EXPECT_EQ(blips.size(), 3u) << "the radio and the two crates";
  frames(0.2f);
  EXPECT_EQ(Pings(), 1u);
  EXPECT_FALSE(ragdoll->limp());
  frames(2.5f);
  EXPECT_TRUE(ragdoll->limp()) << "the second corner collapses the dummy";
  frames(2.5f);
  map->Collect(blips);
  EXPECT_EQ(blips.size(), 2u) << "the third corner took crate 2 off the map";
  frames(2.5f);
  EXPECT_EQ(Pings(), 2u);

  // The camera hangs 7.5 m above the walking player.
  const Vector3 cam = w.Find("Camera")->transform().position();
  EXPECT_NEAR(glm::length(cam - (player->transform().position() + Vector3(0, 7.5f, 0))), 0, 1e-4f);
  // The dummy lies still on the ground.
  for (const auto& b : ragdoll->bones()) {
    EXPECT_LT(glm::length(b->velocity()), 0.05f) << b->gameObject().name;
    EXPECT_GT(b->worldCenterOfMass().y, 0.04f) << b->gameObject().name;
  }
  EXPECT_TRUE(player->GetComponent<WaypointMover>()->moving()) << "the patrol loops";
  Application::SetAssetsPath("assets");
}

}  // namespace
