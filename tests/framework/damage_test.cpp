// The damage contract between attackers and receivers in higher folders:
// receivers are found on a hit object by role, a destroyed one is gone at
// once, a hit is delivered by the attacker's rules for the layer it landed
// on, and a component's fields inherited from a shared base are scene fields
// like its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A receiver of any role that notes who took what, in order.
struct Taker : engine::Component, game::DamageReceiver {
  static constexpr const char* kTypeName = "DamageTestTaker";
  DamageRole role = DamageRole::Breakable;
  bool willing = true;
  std::vector<std::string>* log = nullptr;
  DamageRole damageRole() const override { return role; }
  bool acceptsDamage() const override { return willing; }
  void ReceiveDamage(const DamageHit& hit) override {
    log->push_back(gameObject().name + ":" + std::to_string(int(role)) + ":" + std::to_string(int(hit.damage)));
  }
};

using game::Each;
using game::First;
using game::LayerRule;
using game::RootAbove;
namespace layers = game::layers;

constexpr LayerRule kRules[] = {
    {layers::kNpc, RootAbove({DamageRole::NpcRoot})},
    {layers::kLevelObjects, Each({DamageRole::FallingObject}),
     First({DamageRole::Breakable, DamageRole::Explosive, DamageRole::Mine})},
    {layers::kBreakables, Each({DamageRole::Breakable}), true},
    {layers::kPlayer, Each({DamageRole::Player, DamageRole::LeanCollider})},
};
constexpr LayerRule kWithOthers[] = {
    {layers::kPlayer, Each({DamageRole::Player})},
    {game::kAnyOtherLayer, First({DamageRole::Mine, DamageRole::Explosive})},
};

TEST(Damage, AHitGoesWhereTheAttackersRulesForItsLayerSay) {
  struct Setup {
    const char* name;
    int layer;
    std::vector<DamageRole> roles;  // receivers on the hit object, in component order
    std::vector<bool> willing;      // per receiver (missing: willing)
    bool onlyWilling;
    bool others;                    // the table with a rule for other layers
    std::vector<std::string> expected;
    int taken;
    bool marked;
  };
  using R = DamageRole;
  const Setup cases[] = {
      {"each role present, in the rule's order, not the object's", layers::kPlayer, {R::LeanCollider, R::Player}, {},
       true, false, {"T:6:10", "T:7:10"}, 2, true},
      {"a falling object and then only the first of the rest", layers::kLevelObjects,
       {R::Mine, R::Explosive, R::FallingObject}, {}, true, false, {"T:2:10", "T:4:10"}, 2, true},
      {"a present but refusing receiver ends its step", layers::kLevelObjects, {R::Explosive, R::Mine}, {false},
       true, false, {}, 0, false},
      {"...unless the attacker deals to the unwilling too", layers::kLevelObjects, {R::Explosive, R::Mine}, {false},
       false, false, {"T:4:10"}, 1, true},
      {"a layer that marks always, with nothing to take it", layers::kBreakables, {}, {}, true, false, {}, 0, true},
      {"a layer the rules do not name", layers::kWater, {R::Breakable}, {}, true, false, {}, 0, false},
      {"...goes to the rule for other layers", layers::kWater, {R::Explosive, R::Mine}, {}, true, true, {"T:5:10"}, 1,
       true},
  };
  for (const Setup& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World w;
    std::vector<std::string> log;
    engine::GameObject* o = w.CreateObject("T");
    o->SetLayer(c.layer);
    for (size_t i = 0; i < c.roles.size(); ++i) {
      auto* t = o->AddComponent<Taker>();
      t->role = c.roles[i];
      t->willing = i < c.willing.size() ? bool(c.willing[i]) : true;
      t->log = &log;
    }
    DamageHit hit;
    hit.damage = 10;
    const game::DeliveryRules rules{c.others ? std::span<const LayerRule>(kWithOthers) : std::span<const LayerRule>(kRules),
                                    c.onlyWilling};
    const game::Delivered d = game::DeliverHit(hit, *o, rules);
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(d.taken, c.taken);
    EXPECT_EQ(d.marked, c.marked);
  }
}

// A blast over three parts of one NPC reaches its root once, and not while it refuses hits.
TEST(Damage, ABlastReachesTheRootAboveThePartsOnce) {
  engine::World w;
  std::vector<std::string> log;
  engine::GameObject* npc = w.CreateObject("NPC");
  auto* root = npc->AddComponent<Taker>();
  root->role = DamageRole::NpcRoot;
  root->log = &log;
  std::vector<engine::GameObject*> parts;
  for (const char* name : {"Head", "Arm", "Hand"}) {
    engine::GameObject* p = w.CreateObject(name);
    p->SetLayer(layers::kNpc);
    p->transform().SetParent(parts.empty() ? &npc->transform() : &parts.back()->transform());
    parts.push_back(p);
  }
  std::vector<game::DamageReceiver*> reached;
  DamageHit hit;
  hit.damage = 30;
  hit.how = game::HitKind::Blast;
  EXPECT_TRUE(hit.isExplosion());
  int taken = 0;
  for (engine::GameObject* p : parts) taken += game::DeliverHit(hit, *p, {kRules}, &reached).taken;
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"NPC:0:30"}));

  root->willing = false;
  reached.clear();
  EXPECT_EQ(game::DeliverHit(hit, *parts[0], {kRules}, &reached).taken, 0);
  EXPECT_TRUE(reached.empty()) << "a refusal is not a reach";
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
