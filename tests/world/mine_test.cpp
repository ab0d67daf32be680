// Mines in the blast yard: settled on the ground in their first frame; the
// player walking onto one (beep, blast, then the hurt); a shot or damaged one
// going off at once with full damage out to 1.5 x its radius and taking its
// neighbours with it; what may step on one.
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "framework/layers.h"
#include "world/mine_explosion.h"
#include "world/yard_fixture.h"

namespace {

using nlohmann::json;
using zorn_test::BlastYard;
using zorn_test::kOneFrame;

TEST_F(BlastYard, MinesSettleOnTheGroundBelowThemTurnedToItsSlope) {
  Play("", 0.1f);
  const float s = std::sin(glm::radians(15.0f)), c = std::cos(glm::radians(15.0f));
  struct Case {
    const char* mine;
    engine::Vector3 up;
  };
  for (const Case& k : {Case{"Path Mine", {0, 1, 0}}, Case{"Edge Mine", {0, 1, 0}},
                        Case{"Mines/Slope Mine 1", {-s, c, 0}}, Case{"Mines/Slope Mine 3", {-s, c, 0}}}) {
    SCOPED_TRACE(k.mine);
    auto* mine = Get<game::MineExplosion>(k.mine);
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->inPosition);
    EXPECT_NEAR(glm::length(mine->transform().up() - k.up), 0, 1e-3f);
    EXPECT_FLOAT_EQ(mine->radius, 1.5f);
  }
  EXPECT_NEAR(Find("Path Mine")->transform().position().y, 0, 1e-3f) << "on the ground, not where it was placed";
  // On the slope: on its surface, 0.27 m higher for every metre to the right.
  const float y1 = Find("Mines/Slope Mine 1")->transform().position().y;
  const float y3 = Find("Mines/Slope Mine 3")->transform().position().y;
  EXPECT_NEAR(y3 - y1, 4 * s / c, 0.02f);
  EXPECT_EQ(LinesFor("mine", "op", "aligned").size(), 5u);
}

TEST_F(BlastYard, AMineSteppedOnBeepsExplodesAfterItsDelayAndHurtsAfterAnother) {
  Play("at 0.5 axis Joystick Move Y 1\nat 2.5 axis Joystick Move Y 0\n", 4.0f);
  const auto stepped = LinesFor("mine", "op", "stepped");
  ASSERT_EQ(stepped.size(), 1u);
  EXPECT_EQ(stepped[0]["object"], "Path Mine");
  const double t0 = stepped[0]["t"].get<double>();
  const auto sounds = LinesFor("sound", "object", "Path Mine");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["clip"], "CountDown");
  EXPECT_DOUBLE_EQ(sounds[0]["t"].get<double>(), t0);
  EXPECT_EQ(sounds[1]["clip"], "Explosion");
  const auto blast = LinesFor("explosion", "object", "Path Mine");
  ASSERT_EQ(blast.size(), 1u);
  EXPECT_EQ(blast[0]["cause"], "stepped");
  const double t1 = blast[0]["t"].get<double>();
  EXPECT_NEAR(t1 - t0, 0.2, kOneFrame);
  const auto hurt = Lines("player_damage");
  ASSERT_EQ(hurt.size(), 1u);
  EXPECT_FLOAT_EQ(hurt[0]["amount"].get<float>(), 40);
  EXPECT_NEAR(hurt[0]["t"].get<double>() - t1, 0.2, kOneFrame);
  auto* mine = Get<game::MineExplosion>("Path Mine");
  EXPECT_TRUE(mine->triggered);
  EXPECT_FALSE(Find("Path Mine/Trigger")->GetComponent<engine::SphereCollider>()->enabled());
  EXPECT_FALSE(mine->GetComponent<engine::BoxCollider>()->enabled()) << "its collider off after the blast";
  EXPECT_TRUE(LinesFor("cleanup", "object", "Path Mine").empty()) << "a stepped-on mine stays, spent";
}

TEST_F(BlastYard, ADamagedMineGoesOffAtOnceWithFullDamageToTheEdgeOfItsReach) {
  Play("at 0.5 send \"Edge Mine\" ApplyDamage 1\n", 3.0f);
  const auto blast = LinesFor("explosion", "object", "Edge Mine");
  ASSERT_EQ(blast.size(), 1u);
  const auto hits = LinesFor("blast_hit", "object", "Edge Mine");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]["target"], "Edge Dummy");
  EXPECT_GT(hits[0]["distance"].get<float>(), 1.4f * 1.5f) << "near the edge of 1.5 x its radius";
  EXPECT_FLOAT_EQ(hits[0]["damage"].get<float>(), 200);
  EXPECT_DOUBLE_EQ(hits[0]["t"].get<double>(), blast[0]["t"].get<double>()) << "at once";
  EXPECT_FLOAT_EQ(DamageTo("Edge Dummy"), 200);
  EXPECT_TRUE(LinesFor("sound", "clip", "CountDown").empty()) << "no beep";
  // Removed once its sound has ended.
  const auto gone = LinesFor("cleanup", "object", "Edge Mine");
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0]["op"], "removed");
  EXPECT_EQ(Find("Edge Mine"), nullptr);
}

TEST_F(BlastYard, AMineSetOffTakesTheMinesInItsReachWithItInTheSameFrame) {
  Play("at 0.5 send \"Mines/Slope Mine 1\" ApplyDamage 1\n", 1.0f);
  const auto blasts = Lines("explosion");
  ASSERT_EQ(blasts.size(), 3u);
  for (const json& l : blasts) EXPECT_DOUBLE_EQ(l["t"].get<double>(), blasts[0]["t"].get<double>()) << l.dump();
  EXPECT_EQ(LinesFor("mine", "op", "collider_off").size(), 3u);
  // A spent mine in reach is hit again and ignores it.
  auto* first = Get<game::MineExplosion>("Mines/Slope Mine 1");
  EXPECT_TRUE(first->detonated);
  EXPECT_EQ(ExplosionTimes("Slope Mine 1").size(), 1u);
}

TEST_F(BlastYard, OnlyASolidBodySetsAMineOffNotATriggerPassingThrough) {
  Play("", 0.2f);
  auto drop = [&](const char* name, bool trigger) {
    engine::GameObject* o = w.CreateObject(name);
    o->transform().SetPosition({-18, 2.5f, 18});
    o->AddComponent<engine::SphereCollider>()->isTrigger = trigger;
    o->AddComponent<engine::Rigidbody>()->useGravity = !trigger;
    if (trigger) o->GetComponent<engine::Rigidbody>()->SetVelocity({0, -3, 0});
    return o;
  };
  drop("Ghost", true);
  Play("", 1.5f);
  EXPECT_TRUE(LinesFor("mine", "op", "stepped").empty()) << "a trigger is not a step";
  drop("Ball", false);
  Play("", 1.5f);
  const auto stepped = LinesFor("mine", "op", "stepped");
  ASSERT_EQ(stepped.size(), 1u);
  EXPECT_EQ(stepped[0]["object"], "Edge Mine");
  EXPECT_EQ(LinesFor("explosion", "object", "Edge Mine").size(), 1u);
}

TEST_F(BlastYard, AnNpcWalkingOntoAMineSetsItOff) {
  Play("", 0.2f);
  engine::GameObject* npc = w.CreateObject("Walker");
  npc->SetLayer(game::layers::kNpc);
  npc->transform().SetPosition({4, 0, 5});
  npc->AddComponent<engine::CapsuleCollider>()->center = {0, 0.9f, 0};
  auto* agent = npc->AddComponent<engine::NavMeshAgent>();
  agent->speed = 2;
  Play("", 0.2f);
  ASSERT_TRUE(agent->SetDestination({-4, 0, 5}));  // across the path mine
  Play("", 4.0f);
  const auto stepped = LinesFor("mine", "op", "stepped");
  EXPECT_LT(npc->transform().position().x, 0) << "it walked across";
  ASSERT_EQ(stepped.size(), 1u);
  EXPECT_EQ(stepped[0]["object"], "Path Mine");
  EXPECT_EQ(LinesFor("explosion", "object", "Path Mine").size(), 1u);
}

}  // namespace
