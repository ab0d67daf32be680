// The damage contract between attackers and receivers in higher folders:
// receivers are found on a hit object by role, a destroyed one is gone at
// once, and a component's fields inherited from a shared base are scene
// fields like its own.
#include <gtest/gtest.h>

#include "engine/core/field_access.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "framework/damage.h"
#include "support/trace.h"

namespace {

using game::DamageHit;
using game::DamageRole;

struct Root : engine::Component, game::DamageReceiver {
  static constexpr const char* kTypeName = "DamageTestRoot";
  bool aiOn = true;
  float taken = 0;
  DamageRole damageRole() const override { return DamageRole::NpcRoot; }
  bool acceptsDamage() const override { return aiOn; }
  void ReceiveDamage(const DamageHit& hit) override { taken += hit.damage; }
};

struct Part : engine::Component, game::DamageReceiver {
  static constexpr const char* kTypeName = "DamageTestPart";
  float taken = 0;
  DamageRole damageRole() const override { return DamageRole::NpcPart; }
  void ReceiveDamage(const DamageHit& hit) override { taken += hit.damage; }
};

// Shared state a lower folder reads, carried by a component of a higher one.
struct SharedState {
  float fireRate = 0.1f;
  int bulletsPerClip = 30;
};
struct Holder : engine::Component, SharedState {
  static constexpr const char* kTypeName = "DamageTestHolder";
  bool own = false;
  static void Reflect(engine::TypeBuilder<Holder>& t) {
    ZORN_FIELD(t, fireRate);
    ZORN_FIELD(t, bulletsPerClip);
    ZORN_FIELD(t, own);
  }
};

TEST(Damage, ReceiversAreFoundByRoleAndADestroyedOneIsGone) {
  engine::World w;
  engine::GameObject* npc = w.CreateObject("NPC");
  auto* part = npc->AddComponent<Part>();
  auto* root = npc->AddComponent<Root>();
  EXPECT_EQ(game::FindDamageReceiver(*npc, DamageRole::NpcRoot), root);
  EXPECT_EQ(game::FindDamageReceiver(*npc, DamageRole::NpcPart), part);
  EXPECT_EQ(game::FindDamageReceiver(*npc, DamageRole::Breakable), nullptr);

  root->aiOn = false;
  EXPECT_FALSE(game::FindDamageReceiver(*npc, DamageRole::NpcRoot)->acceptsDamage());

  w.Destroy(root);
  EXPECT_EQ(game::FindDamageReceiver(*npc, DamageRole::NpcRoot), nullptr);
  testsupport::Frames(w, 1);
  EXPECT_EQ(game::FindDamageReceiver(*npc, DamageRole::NpcRoot), nullptr);
  EXPECT_EQ(game::FindDamageReceiver(*npc, DamageRole::NpcPart), part);
}

TEST(Damage, InheritedFieldsAreSceneFields) {
  engine::World w;
  auto* h = w.CreateObject("H")->AddComponent<Holder>();
  EXPECT_TRUE(engine::SetField(*h, "fireRate", 0.5f));
  EXPECT_TRUE(engine::SetField(*h, "bulletsPerClip", 12));
  EXPECT_TRUE(engine::SetField(*h, "own", true));
  EXPECT_FLOAT_EQ(h->fireRate, 0.5f);
  EXPECT_EQ(h->bulletsPerClip, 12);
  EXPECT_TRUE(h->own);
}

}  // namespace
