// What a shot hands to what it hits, by the hit object's layer, and what it
// shows there.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/physics/rigidbody.h"
#include "weapons/firing_fixture.h"

namespace {

using zorn_test::FiringRange;

// A level object's receiver, for the dispatch order on layers 0 and 1.
class LevelReceiver : public engine::Component, public game::DamageReceiver {
 public:
  static constexpr const char* kTypeName = "TestLevelReceiver";
  static void Reflect(engine::TypeBuilder<LevelReceiver>&) {}
  game::DamageRole role = game::DamageRole::Breakable;
  // A running sum, so a receiver handed the same 25-damage shot twice would show 50.
  float taken = 0;
  game::DamageRole damageRole() const override { return role; }
  void ReceiveDamage(const game::DamageHit& hit) override { taken += hit.damage; }
};

class HitDispatch : public FiringRange {
 protected:
  // The base set-up has to run first, since it creates the weapon changed here. Zero spread keeps
  // the shot on the line of the targets, and semi-automatic fire makes each Shoot() a single
  // round.
  void SetUp() override {
    FiringRange::SetUp();
    weapon->semiAuto = true;
    weapon->shotSpread = 0;
    weapon->damage = 25;
  }
  LevelReceiver* Receiver(engine::GameObject* o, game::DamageRole role) {
    auto* r = o->AddComponent<LevelReceiver>();
    r->role = role;
    return r;
  }
  // Moves the NPC target aside, out of the line of fire.
  void ClearLane() { part->transform().SetPosition({15, 1.9f, 10}); }
  // The last shot's hits as "layer:damage" pairs in the order struck, so "13:25" is 25 damage to
  // something on layer 13. At least one shot must have been traced before the call.
  std::string HitList() { return Lines("weapon_shot").back()["hit_list"]; }
};

TEST_F(HitDispatch, NpcRootAndPartTakeTheHitUnlessDead) {
  // The root is added to the part's own object, so one collider carries both receivers: a single
  // entry in the hit list, but two range_hit lines.
  auto* root = part->gameObject().AddComponent<game::RangeTarget>();
  root->root = true;
  Settle();
  Shoot();
  EXPECT_EQ(root->damageTaken, 25);
  EXPECT_EQ(part->damageTaken, 25);
  EXPECT_EQ(HitList(), "13:25");
  const auto hits = Lines("range_hit");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]["part"], "Torso");
  EXPECT_EQ(hits[0]["damage"], 25);

  // Dead: the behaviour is off and the parts refuse hits.
  root->alive = part->alive = false;
  // The ray still strikes the dead target, so the list keeps its entry with damage 0, while the
  // range_hit count stays at 2.
  Shoot();
  EXPECT_EQ(part->damageTaken, 25);
  EXPECT_EQ(Lines("range_hit").size(), 2u);
  EXPECT_EQ(HitList(), "13:0");
}

TEST_F(HitDispatch, LevelObjectsByLayerInTheirOrder) {
  ClearLane();
  struct Case {
    int layer;
    std::vector<game::DamageRole> present;
    std::vector<float> expected;
  };
  using R = game::DamageRole;
  // present and expected run in parallel. On layer 0 a falling object takes damage alongside the
  // first present of breakable, explosive and mine, so the first row gives 25, 25, 0. On layer 1
  // the falling object gets nothing, and on layer 4 even a breakable gets nothing.
  const Case cases[] = {
      {0, {R::FallingObject, R::Breakable, R::Explosive}, {25, 25, 0}},
      {0, {R::Explosive, R::Mine}, {25, 0}},
      {0, {R::Mine}, {25}},
      {1, {R::FallingObject, R::Breakable}, {0, 25}},
      {4, {R::Breakable}, {0}},
  };
  Settle();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    engine::GameObject* o = Box("Crate", {0, 1.9f, 4}, {2, 2, 0.5f}, c.layer);
    std::vector<LevelReceiver*> rs;
    for (R role : c.present) rs.push_back(Receiver(o, role));
    Shoot();
    for (size_t i = 0; i < rs.size(); ++i) EXPECT_EQ(rs[i]->taken, c.expected[i]) << "receiver " << i;
    // The cases share one spot in the lane, so the old crate has to be gone before the next shot.
    w.Destroy(o);
    Play(0.1f);
    ++n;
  }
}

TEST_F(HitDispatch, BodiesUnderGravityArePushedAlongTheShot) {
  ClearLane();
  engine::GameObject* crate = Box("Crate", {0, 1.9f, 4}, {1, 1, 1}, 0);
  auto* body = crate->AddComponent<engine::Rigidbody>();
  // Only z is compared, the direction of the shot, because gravity in the second half changes y by
  // itself.
  body->useGravity = false;
  Settle();
  Shoot();
  EXPECT_EQ(body->velocity().z, 0) << "no gravity, no push";
  body->useGravity = true;
  Shoot();
  EXPECT_GT(body->velocity().z, 0.5f);
}

TEST_F(HitDispatch, WaterLetsTheShotThroughWithoutEffectsBelow) {
  Box("Pond", {0, 1.9f, 5}, {3, 3, 0.2f}, game::layers::kWater, "Water");
  Settle();
  Shoot();
  // Layer 4 is the water: it is listed with no damage and doesn't use up the shot, which still
  // delivers its full 25 at 10 m.
  EXPECT_EQ(HitList(), "4:0 13:25") << "the surface, then the target behind it";
  EXPECT_EQ(part->damageTaken, 25);
  const auto impacts = Lines("impact");
  ASSERT_EQ(impacts.size(), 1u) << "only the surface shows";
  EXPECT_EQ(impacts[0]["surface"], "Water");
}

TEST_F(HitDispatch, ShotgunPelletsAllDamageButOnlyThreeFleshImpactsShow) {
  weapon->projectileCount = 8;
  weapon->shotSpread = 0.02f;
  Settle();
  Shoot();
  const auto shot = Lines("weapon_shot").back();
  EXPECT_EQ(shot["pellets"], 8);
  EXPECT_EQ(shot["hits"], 8);
  EXPECT_EQ(part->hits, 8);
  EXPECT_EQ(part->damageTaken, 8 * 25);
  EXPECT_EQ(weapon->hitCount, 8);
  // The limit applies to what is shown, not to what is dealt: all eight pellets counted above, for
  // 8 * 25 = 200 damage.
  EXPECT_EQ(Lines("impact").size(), 3u);
}

}  // namespace
