// Breakables and hanging objects in the blast yard: a crate with 150 hit
// points survives 100 and breaks on the next hit, bursting into its particles
// and removed once they have died; a pane without particles stays hidden; a
// hanging crate drops at its first hit or touch, once.
#include <nlohmann/json.hpp>

#include "engine/effects/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/clone.h"
#include "world/breakable_object.h"
#include "world/yard_fixture.h"

namespace {

using nlohmann::json;
using zorn_test::BlastYard;

TEST_F(BlastYard, ABreakableSurvivesAHundredAndBreaksOnTheNextHit) {
  struct Case {
    const char* path;
    const char* name;
    int particles;  // the emission rate 30.5 rounds to the even 30; none without a system
    bool removed;
  };
  const std::string script =
      "at 0.5 send Crate ApplyDamage 100\nat 0.5 send \"Glass Pane\" ApplyDamage 100\n"
      "at 1.0 send Crate ApplyDamage 100\nat 1.0 send \"Glass Pane\" ApplyDamage 100\n";
  const Case cases[] = {{"Crate", "Crate", 30, true}, {"Glass Pane", "Glass Pane", 0, false}};
  game::BreakableObject* objs[2] = {Get<game::BreakableObject>("Crate"), Get<game::BreakableObject>("Glass Pane")};
  engine::Renderer* meshes[2] = {objs[0]->GetComponent<engine::Renderer>(), objs[1]->GetComponent<engine::Renderer>()};
  engine::BoxCollider* boxes[2] = {objs[0]->GetComponent<engine::BoxCollider>(),
                                   objs[1]->GetComponent<engine::BoxCollider>()};
  Play(script, 0.8f);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_FALSE(objs[i]->broken);
    EXPECT_FLOAT_EQ(objs[i]->hitPoints, 50);
    EXPECT_TRUE(meshes[i]->enabled());
  }
  Play("", 0.3f);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_TRUE(objs[i]->broken);
    EXPECT_FALSE(meshes[i]->enabled());
    EXPECT_FALSE(boxes[i]->enabled());
    const auto broken = LinesFor("broken", "object", cases[i].name);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0]["particles"], cases[i].particles);
  }
  EXPECT_EQ(objs[0]->breakParticles->particleCount(), 30) << "still in the air";
  EXPECT_EQ(LinesFor("sound", "object", "Crate").size(), 1u);
  Play("", 2.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Find(c.path) == nullptr, c.removed);
    EXPECT_EQ(LinesFor("cleanup", "object", c.name).size(), c.removed ? 1u : 0u);
  }
}

TEST_F(BlastYard, AHangingCrateDropsAtItsFirstHitOrTouchAndOnlyOnce) {
  engine::Rigidbody* hanging = Get<engine::Rigidbody>("Hanging Crate");
  ASSERT_FALSE(hanging->useGravity);
  Play("at 0.5 send \"Hanging Crate\" ApplyDamage 1\nat 1.0 send \"Hanging Crate\" ApplyDamage 1\n", 0.3f);
  const float y = hanging->transform().position().y;
  EXPECT_FLOAT_EQ(y, 3) << "it hangs";
  Play("", 1.5f);
  EXPECT_TRUE(hanging->useGravity);
  EXPECT_LT(hanging->transform().position().y, 1) << "it fell";
  EXPECT_EQ(LinesFor("fall_start", "object", "Hanging Crate").size(), 1u);
  EXPECT_EQ(LinesFor("sound", "object", "Hanging Crate").size(), 1u);

  // A second one, hanging elsewhere, is touched by a falling ball.
  engine::GameObject* other = engine::Instantiate(*Find("Hanging Crate"), {20, 3, 0}, engine::Identity());
  ASSERT_TRUE(other);
  other->name = "Other Crate";
  other->GetComponent<engine::Rigidbody>()->useGravity = false;
  Play("", 0.5f);
  EXPECT_FLOAT_EQ(other->transform().position().y, 3);
  engine::GameObject* ball = w.CreateObject("Ball");
  ball->transform().SetPosition({20, 4.5f, 0});
  ball->AddComponent<engine::SphereCollider>()->radius = 0.2f;
  ball->AddComponent<engine::Rigidbody>();
  Play("", 1.5f);
  EXPECT_TRUE(other->GetComponent<engine::Rigidbody>()->useGravity) << "touched";
  EXPECT_EQ(LinesFor("fall_start", "object", "Other Crate").size(), 1u);
}

}  // namespace
