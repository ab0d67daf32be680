// The use key on characters: an ally under the crosshair takes the use order
// and shows the pickup crosshair; with nothing in reach, holding use on the
// ground sends the following allies there through the "NPC Manager".
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/widgets/image.h"
#include "lab_fixture.h"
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
    w.Find("Medkit")->SetActive(false);
  }
  engine::GameObject* Block(const char* name, engine::Vector3 at, engine::Vector3 size, int layer) {
    engine::GameObject* o = w.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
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

}  // namespace
