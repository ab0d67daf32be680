// The shipped spawner scene: both gates at their pace and limits, each copy
// starting its behaviour once, set up as spawned; the ambush let out when
// the player walks into the yard, the crate's guard let out by use, and the
// guide's first leg.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "ai/ai.h"
#include "shipped_scene.h"

using namespace engine;

namespace {

TEST(SpawnerScene, GatesKeepTheirPaceTheAmbushAndTheCrateLetSoldiersOutAndTheGuideSetsOff) {
  zorn_test::ShippedScene scene("SpawnerTest");
  ASSERT_TRUE(scene.loaded);
  World& w = scene.w;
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
  const auto lines = scene.Lines();
  std::map<std::string, int> made;
  for (const auto& l : testsupport::OfKind(lines, "npc_spawned")) ++made[l["spawner"]];
  EXPECT_EQ(made["North Gate"], 2) << "at 0 s and 30 s";
  EXPECT_EQ(made["East Gate"], 2) << "two alive at most";
  // A copy wakes once, already knowing it was spawned: one first state each,
  // under the name the spawner gave it.
  std::map<std::string, int> starts;
  for (const auto& l : testsupport::OfKind(lines, "npc_state")) {
    EXPECT_EQ(l["object"].get<std::string>().find("(Clone)"), std::string::npos) << l.dump();
    if (l["from"] == "inert") ++starts[l["object"]];
  }
  for (const auto& l : testsupport::OfKind(lines, "npc_spawned")) EXPECT_EQ(starts[l["object"]], 1) << l.dump();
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
