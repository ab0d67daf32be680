// The shipped duel scene: the player, facing the back of the soldier in front
// from the start, takes the sniper rifle and shoots him dead with a head shot; then
// the sharpshooter off to the side kills the idle player and the level is
// lost with reason 0. The shot is the weapon's own, fired by a run script.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <sstream>
#include <string>

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "ai/character_damage.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "framework/damage.h"
#include "framework/game_manager.h"
#include "player/script_driver.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using namespace engine;

namespace {

std::string Read(const char* path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(DuelScene, ThePlayerKillsWithAHeadShotAndTheSharpshooterKillsTheIdlePlayer) {
  Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
  testsupport::RunTraceFile runTrace;
  ASSERT_TRUE(Input::LoadDefaultBindings());
  ASSERT_TRUE(runTrace.Open("duel_scene"));
  World w;
  ASSERT_TRUE(SceneManager::Of(w).LoadSceneNow("DuelTest"));
  {
    zorn_test::ScriptDriver driver(w, Read(ZORN_SOURCE_DIR "/tests/fixtures/ai/duel_head_shot.txt"));
    testsupport::Frames(w, 60 * 30);
  }
  runTrace.Close();
  const auto lines = testsupport::ReadTrace(runTrace.path());

  // One rifle shot, and it met an NPC.
  const auto shots = testsupport::OfKind(lines, "weapon_shot");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]["weapon"], "Sniper Rifle");
  EXPECT_EQ(shots[0]["melee"], false);
  EXPECT_EQ(shots[0]["hits"], 1);
  EXPECT_EQ(shots[0]["hit_list"].get<std::string>().rfind(std::to_string(game::layers::kNpc) + ":", 0), 0u)
      << shots[0]["hit_list"];

  const auto hits = testsupport::OfKind(lines, "npc_damaged");
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0]["object"], "Target");
  EXPECT_EQ(hits[0]["part"], "Head");
  EXPECT_EQ(hits[0]["multiplier"], 2.5);
  EXPECT_EQ(hits[0]["head_shot"], true);
  EXPECT_EQ(hits[0]["left"], 0);
  const auto deaths = testsupport::OfKind(lines, "npc_died");
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0]["object"], "Target");
  EXPECT_EQ(deaths[0]["cause"], "player");
  EXPECT_EQ(game::GameManager::Instance().EnemyCount, 1);
  EXPECT_EQ(game::GameManager::Instance().HeadshotCount, 1);

  // The dead soldier never fires; the sharpshooter's hits end the player.
  bool sharpshooterHit = false;
  for (const auto& l : testsupport::OfKind(lines, "npc_shot")) {
    EXPECT_NE(l["object"], "Target");
    if (l["object"] == "Sharpshooter" && l["outcome"] == "hit") sharpshooterHit = true;
  }
  EXPECT_TRUE(sharpshooterHit);
  ASSERT_EQ(testsupport::OfKind(lines, "player_death").size(), 1u);
  testsupport::ExpectInOrder(lines, {"npc_died", "npc_shot hit", "player_death"});
  const auto events = testsupport::OfKind(lines, "game_event");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0]["event"], "GameLoose");
  EXPECT_EQ(events[0]["reason"], 0);
  EXPECT_EQ(game::GameManager::Instance().GameStatus, game::GameManager::kLoose);
}

}  // namespace

namespace {

// The sharpshooter wears the live ragdoll rig: its bones ride along
// kinematic while it stands, and a killing shot through its capsule throws
// the limp body the way the shot went, whichever way that is.
TEST(DuelScene, TheSharpshooterGoesLimpAndFliesAlongTheKillingShot) {
  Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
  const Vector3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& dir : directions) {
    SCOPED_TRACE(testing::Message() << "shot along " << dir.x << " " << dir.z);
    World w;
    ASSERT_TRUE(SceneManager::Of(w).LoadSceneNow("DuelTest"));
    testsupport::Frames(w, 10);
    GameObject* npc = w.Find("Sharpshooter");
    ASSERT_TRUE(npc);
    auto* health = npc->GetComponent<game::CharacterDamage>();
    ASSERT_TRUE(health);
    ASSERT_GT(health->bodies.size(), 1u);
    for (auto& b : health->bodies) EXPECT_TRUE(b->isKinematic) << b->gameObject().name;

    game::DamageHit hit;
    hit.damage = 500;
    hit.attackDir = dir;
    hit.attackerPos = npc->transform().position() + Vector3(0, 1.2f, 0) - dir * 6.0f;
    hit.isPlayer = true;
    game::DamageReceiver* root = game::FindDamageReceiver(*npc, game::DamageRole::NpcRoot);
    ASSERT_TRUE(root && root->acceptsDamage());
    root->ReceiveDamage(hit);
    testsupport::Frames(w, 4);

    // The whole body's momentum: along the shot, and not across it.
    const Vector3 across(dir.z, 0, -dir.x);
    float along = 0, side = 0;
    for (auto& b : health->bodies) {
      EXPECT_FALSE(b->isKinematic) << b->gameObject().name;
      along += b->mass * glm::dot(b->velocity(), dir);
      side += b->mass * glm::dot(b->velocity(), across);
    }
    EXPECT_GT(along, 1.0f);
    EXPECT_LT(std::fabs(side), along);
  }
}

}  // namespace
