// The shipped duel scene: the player shoots the soldier in front dead with
// a head shot, then the sharpshooter off to the side kills the idle player
// and the level is lost with reason 0. The player's shot goes the way its
// weapon sends one: a ray from the main camera, and on an NPC body part
// that takes hits, the part's damage with the camera as the attacker.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "framework/damage.h"
#include "framework/game_manager.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using namespace engine;

namespace {

// One shot of the player's weapon at `aim`; true when it hit an NPC part.
bool PlayerShot(World& w, const Vector3& aim, float damage) {
  GameObject* camera = w.Find("PlayerRig/Camera Object/Main Camera");
  GameObject* player = w.FindWithTag("Player");
  if (!camera || !player) return false;
  const Vector3 from = camera->transform().position();
  RaycastHit hit;
  if (!Physics::Raycast(from, aim - from, hit, 200, (1 << game::layers::kNpc) | 1)) return false;
  game::DamageReceiver* part = game::FindDamageReceiver(hit.collider->gameObject(), game::DamageRole::NpcPart);
  if (!part || !part->acceptsDamage()) return false;
  game::DamageHit d;
  d.damage = damage;
  d.attackDir = glm::normalize(aim - from);
  d.attackerPos = from;
  d.attacker = &player->transform();
  d.isPlayer = true;
  part->ReceiveDamage(d);
  return true;
}

TEST(DuelScene, ThePlayerKillsWithAHeadShotAndTheSharpshooterKillsTheIdlePlayer) {
  Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
  const std::string path = testsupport::UniqueTempPath("duel_scene");
  ASSERT_TRUE(trace::Open(path, nullptr));
  World w;
  ASSERT_TRUE(SceneManager::Of(w).LoadSceneNow("DuelTest"));
  testsupport::Frames(w, 30);
  GameObject* head = w.Find("Target/Head");
  ASSERT_TRUE(head);
  ASSERT_TRUE(PlayerShot(w, head->transform().position(), 45));
  testsupport::Frames(w, 60 * 30);
  trace::Close();
  const auto lines = testsupport::ReadTrace(path);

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
