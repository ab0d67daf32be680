// The use key on characters: an ally under the crosshair takes the use order
// and shows the pickup crosshair; with nothing in reach, holding use on the
// ground sends the following allies there through the "NPC Manager". In the
// orbit view the use ray starts just in front of the body and both rays follow
// the orbiting camera's view.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/widgets/image.h"
#include "lab_fixture.h"
#include "player/camera_control.h"
#include "player/damage_lab.h"
#include "player/npc_links.h"

namespace {

using zorn_test::LabFixture;

struct TestAlly : engine::Component, game::NpcLink {
  static constexpr const char* kTypeName = "VitalsTestAlly";
  bool follows = true;
  int orders = 0;
  bool answersUse() const override { return follows; }
  bool backstabbable() const override { return false; }
  void CommandNPC() override { ++orders; }
};

struct TestSquad : engine::Component, game::SquadLink {
  static constexpr const char* kTypeName = "VitalsTestSquad";
  std::vector<engine::Vector3> targets;
  void MoveFolowingNpcs(const engine::Vector3& position) override { targets.push_back(position); }
};

class VitalsOrders : public LabFixture {
 protected:
  void SetUp() override {
    LabFixture::SetUp();
    w.Find("Pistol Ammo")->SetActive(false);
  }
  engine::GameObject* Block(const char* name, engine::Vector3 at, engine::Vector3 size, int layer) {
    engine::GameObject* o = w.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  engine::Transform& Camera() { return w.Find("PlayerRig/Camera Object/Main Camera")->transform(); }
  // A tap of "Toggle Camera" at 0.3 s; the orbit has settled by 2.5 s.
  static constexpr const char* kToOrbit = "at 0.3 press \"Toggle Camera\"\nat 0.35 release \"Toggle Camera\"\n";
};

TEST_F(VitalsOrders, AnAllyInReachTakesEachPressOfUseAndShowsThePickupCrosshair) {
  engine::GameObject* body = Block("Ally", {0, 1.8f, 1.6f}, {0.6f, 2, 0.6f}, 13);
  auto* ally = body->AddComponent<TestAlly>();
  Play("at 1 press Use\nat 1.1 release Use\nat 2 press Use\nat 2.6 release Use\n", 1.5f);
  EXPECT_EQ(ally->orders, 1);
  EXPECT_TRUE(vitals->crosshairTextureState);
  Frames(1.5f);
  EXPECT_EQ(ally->orders, 2) << "a hold is one press";
  ally->follows = false;
  Frames(0.1f);
  EXPECT_FALSE(vitals->crosshairTextureState) << "a character that does not follow shows the aiming crosshair";
}

TEST_F(VitalsOrders, HoldingUseWithNothingInReachSendsTheFollowersToTheGroundPointAtMostTwiceASecond) {
  w.Find("NPC Manager")->name = "Retired Manager";
  auto* squad = w.CreateObject("NPC Manager")->AddComponent<TestSquad>();
  Block("Wall", {0, 1.5f, 12}, {20, 6, 1}, 0);
  Play("at 1 press Use\nat 1.2 release Use\nat 1.3 press Use\nat 1.4 release Use\nat 2.5 press Use\n", 3);
  // The press at 1.3 s came within half a second of the first order.
  ASSERT_EQ(squad->targets.size(), 2u);
  for (const engine::Vector3& p : squad->targets) {
    EXPECT_NEAR(p.z, 11.5f, 0.01f);
    EXPECT_NEAR(p.x, 0, 0.2f);
  }
}

struct OrbitUseCase {
  const char* name;
  float pastBody;  // where the crate sits along the camera's view, metres past the body
  bool used;
};

class OrbitUse : public VitalsOrders, public ::testing::WithParamInterface<OrbitUseCase> {};

TEST_P(OrbitUse, ATapUsesWhatLiesJustBeforeTheBodyInTheOrbitingCamerasView) {
  Play(std::string(kToOrbit) + "at 3 press Use\nat 3.15 release Use\n", 2.5f);
  ASSERT_TRUE(vitals->CameraControlComponent->thirdPersonActive);
  const engine::Vector3 from = Camera().position(), ahead = Camera().forward();
  const float toBody = glm::dot(player->transform().position() - from, ahead);
  ASSERT_GT(toBody, 3) << "the camera orbits well behind the body";
  engine::GameObject* crate = Block("Crate", from + ahead * (toBody + GetParam().pastBody), {0.4f, 0.4f, 0.4f}, 0);
  crate->tag = "Usable";
  auto* item = crate->AddComponent<game::LabItem>();
  Frames(1);
  EXPECT_EQ(item->activations, GetParam().used ? 1 : 0);
  const auto uses = Lines("player_use");
  ASSERT_EQ(uses.size(), GetParam().used ? 1u : 0u);
  if (!uses.empty()) {
    EXPECT_EQ(uses[0]["object"], "Crate");
  }
}

INSTANTIATE_TEST_SUITE_P(Vitals, OrbitUse,
                         ::testing::Values(OrbitUseCase{"InReach", 1.2f, true}, OrbitUseCase{"BeyondReach", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VitalsOrders, InTheOrbitViewAMoveOrderGoesWhereTheCameraLooksNotWhereTheWeaponPoints) {
  w.Find("NPC Manager")->name = "Retired Manager";
  auto* squad = w.CreateObject("NPC Manager")->AddComponent<TestSquad>();
  Block("Wall", {0, 1.5f, 12}, {20, 6, 1}, 0);
  // Idle in the orbit, looking down turns the camera alone.
  Play(std::string(kToOrbit) + "at 1 axis \"Mouse Y\" -1\nat 1.4 axis \"Mouse Y\" 0\nat 3 press Use\n", 2.9f);
  ASSERT_TRUE(vitals->CameraControlComponent->thirdPersonActive);
  const engine::Vector3 from = Camera().position(), ahead = Camera().forward();
  Frames(0.3f);
  ASSERT_EQ(squad->targets.size(), 1u);
  const engine::Vector3 p = squad->targets[0];
  EXPECT_NEAR(p.y, 0, 0.01f) << "on the ground, short of the wall";
  EXPECT_LT(p.z, 11);
  EXPECT_LT(glm::length(glm::cross(p - from, ahead)), 0.05f) << "on the camera's line of sight";
}

}  // namespace
