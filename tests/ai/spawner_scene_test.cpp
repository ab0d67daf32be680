// The shipped spawner scene: both gates at their pace and limits, the
// ambush let out when the player walks into the yard, the crate's guard
// let out by use, and the guide's first leg.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ai/ai.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using namespace engine;

namespace {

TEST(SpawnerScene, GatesKeepTheirPaceTheAmbushAndTheCrateLetSoldiersOutAndTheGuideSetsOff) {
  Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
  const std::string path = testsupport::UniqueTempPath("spawner_scene");
  ASSERT_TRUE(trace::Open(path, nullptr));
  World w;
  ASSERT_TRUE(SceneManager::Of(w).LoadSceneNow("SpawnerTest"));
  testsupport::Frames(w, 60 * 31);
  EXPECT_FALSE(w.Find("Ambushers/Ambusher 1")) << "hidden until the yard";
  GameObject* player = w.Find("PlayerRig/Player");
  ASSERT_TRUE(player);
  player->transform().SetPosition({-18, 1, -10});
  testsupport::Frames(w, 30);
  EXPECT_TRUE(w.Find("Ambushers/Ambusher 1"));
  EXPECT_TRUE(w.Find("Ambushers/Ambusher 2"));
  w.Find("Supply Crate")->SendMessageUpwards("ActivateObject");
  player->transform().SetPosition({0, 1, -20});
  testsupport::Frames(w, 30);
  EXPECT_TRUE(w.Find("Crate Guard"));
  trace::Close();

  const auto lines = testsupport::ReadTrace(path);
  std::map<std::string, int> made;
  for (const auto& l : testsupport::OfKind(lines, "npc_spawned")) ++made[l["spawner"]];
  EXPECT_EQ(made["North Gate"], 2) << "at 0 s and 30 s";
  EXPECT_EQ(made["East Gate"], 2) << "two alive at most";
  std::map<std::string, int> revealed;
  for (const auto& l : testsupport::OfKind(lines, "npc_revealed")) ++revealed[l["object"]];
  EXPECT_EQ(revealed["Ambush"], 1);
  EXPECT_EQ(revealed["Supply Crate"], 1);
  const auto legs = testsupport::OfKind(lines, "npc_leg");
  ASSERT_FALSE(legs.empty());
  EXPECT_EQ(legs[0]["object"], "Guide");
  EXPECT_EQ(legs[0]["trigger"], "Guide Leg 1");
  EXPECT_EQ(w.faultCount(), 0);
}

}  // namespace
