// Arrows and grenades taken from the pool: an arrow passes the player, sticks
// in a crate, rides it, falls and lies as a pickup when the crate goes; a
// grenade's fuse goes once however many frames its check runs.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"
#include "framework/damage.h"
#include "player/fps_player.h"
#include "weapons/arrow_object.h"
#include "weapons/effects_fixture.h"
#include "weapons/grenade_object.h"
#include "weapons/shell_ejection.h"

namespace {

using namespace zorn_test;

// Counts the hits it takes and adds up their damage, under a role that a test can change. The
// tests spawn arrows, grenades and casings from the fixture's pool, run frames and then compare
// this receiver, the projectile's flags and parent, and the traced lines. Frame counts stand for
// time at 60 a second, so the order of spawning, setting durations and running frames matters.
struct Crate : engine::Component, game::DamageReceiver {
  static constexpr const char* kTypeName = "ProjectileTestCrate";
  game::DamageRole role = game::DamageRole::Breakable;
  int hits = 0;
  float taken = 0;
  game::DamageRole damageRole() const override { return role; }
  void ReceiveDamage(const game::DamageHit& hit) override {
    ++hits;
    taken += hit.damage;
  }
};

class Projectiles : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    // One unit thick and centred at -0.5, so its top lies at y = 0, the level that the later
    // height checks are measured from.
    Target("Ground", "Dirt", {0, -0.5f, 0}, {40, 1, 40});
  }
  // Takes an arrow from the pool already pointing along its flight, initialises it, notes its pool
  // entry on it and gives it its velocity last. The caller's frames do the rest.
  game::ArrowObject* Loose(engine::Vector3 from, engine::Vector3 velocity) {
    engine::GameObject* o = pool->SpawnPooledObj(kArrow, from, engine::LookRotation(velocity));
    auto* arrow = o->GetComponent<game::ArrowObject>();
    arrow->InitializeProjectile();
    arrow->objectPoolIndex = kArrow;
    o->GetComponent<engine::Rigidbody>()->SetVelocity(velocity);
    return arrow;
  }
};

TEST_F(Projectiles, AnArrowStuckInACrateFallsAndLiesAsAPickupWhenTheCrateGoes) {
  // The player stands in the line of fire, the crate behind him.
  engine::GameObject* player = w.CreateObject("Player");
  player->SetLayer(game::layers::kPlayer);
  player->transform().SetPosition({0, 1.5f, 4});
  player->AddComponent<engine::CapsuleCollider>();
  player->AddComponent<game::FPSPlayer>();
  engine::GameObject* crate = Target("Crate", "Wood", {0, 1.5f, 10}, {1.5f, 1.5f, 1.5f});
  auto* receiver = crate->AddComponent<Crate>();
  // Kinematic, so the crate hangs at its height without falling or being pushed by the arrow, and
  // moves just when the test moves it.
  crate->AddComponent<engine::Rigidbody>()->isKinematic = true;

  game::ArrowObject* arrow = Loose({0, 1.5f, 1}, {0, 0, 30});
  ASSERT_EQ(arrow->gameObject().tag, "Untagged");
  // From z = 1 to the crate's near face at 9.25 takes about 0.28 s at speed 30, some 17 frames; 60
  // is a limit for an arrow that never hits.
  for (int i = 0; i < 60 && !arrow->hit; ++i) {
    testsupport::Frames(w, 1);
    if (!arrow->hit) {  // the player's capsule is passed by
      // A hit on the player is handed to the arrow directly in each frame of flight, so the rule
      // is tested whether or not the arrow's own flight reports the capsule.
      engine::RaycastHit onPlayer;
      onPlayer.collider = player->GetComponent<engine::CapsuleCollider>();
      onPlayer.point = {0, 1.5f, 3.5f};
      arrow->HitTarget(onPlayer);
      EXPECT_FALSE(arrow->hit);
    }
  }
  ASSERT_TRUE(arrow->hit);
  EXPECT_EQ(arrow->hitCol.get(), crate->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(arrow->gameObject().tag, "Usable");
  EXPECT_EQ(receiver->hits, 1);
  EXPECT_FLOAT_EQ(receiver->taken, 50) << "damage + the draw's extra (none)";
  // The crate is 1.5 deep, so its near face is 0.75 in front of its centre.
  EXPECT_NEAR(arrow->transform().position().z, 10 - 0.75f, 0.1f);

  const float stuckAt = arrow->transform().position().y;
  crate->transform().SetPosition({0, 3.5f, 10});  // lifted: the arrow rides along
  testsupport::Frames(w, 2);
  // The crate went from 1.5 to 3.5, so the arrow must have risen by the same 2.
  EXPECT_NEAR(arrow->transform().position().y, stuckAt + 2, 1e-3f);
  EXPECT_FALSE(arrow->falling);

  w.Destroy(crate);
  // The arrow has to outlive the crate it was stuck in. These 1.5 s leave time for the drop from
  // about y = 3.5.
  testsupport::Frames(w, 90);
  EXPECT_TRUE(arrow->falling);
  EXPECT_EQ(arrow->gameObject().tag, "Usable");
  EXPECT_LT(arrow->transform().position().y, 0.5f) << "on the ground";
  EXPECT_TRUE(arrow->gameObject().activeInHierarchy()) << "still there to be picked up";

  const auto lines = Lines("projectile");
  std::vector<std::string> events;
  for (const auto& l : lines) events.push_back(l["event"]);
  // The full list is compared, so landing on the ground must not be traced as sticking a second
  // time.
  EXPECT_EQ(events, (std::vector<std::string>{"spawned", "stuck", "fell"}));
  const auto impacts = Lines("impact");
  // The ground is a target too, yet the landing adds no impact to the one on the crate.
  ASSERT_EQ(impacts.size(), 1u);
  EXPECT_EQ(impacts[0]["surface"], "Wood");
  EXPECT_EQ(impacts[0]["melee"], true);
}

TEST_F(Projectiles, AStuckArrowGoesBackToThePoolAfterItsWait) {
  Target("Post", "Wood", {0, 1.5f, 6});
  game::ArrowObject* arrow = Loose({0, 1.5f, 1}, {0, 0, 30});
  arrow->waitDuration = 1;
  testsupport::Frames(w, 30);
  ASSERT_TRUE(arrow->hit);
  // The arrow sticks well within the first 30 frames, so these 70 alone, 1.17 s, exceed the wait
  // of 1 s.
  testsupport::Frames(w, 70);
  EXPECT_FALSE(arrow->gameObject().activeSelf());
  EXPECT_EQ(arrow->transform().parent(), &poolObj->transform());
}

TEST_F(Projectiles, AGrenadeExplodesOnceHoweverLongItsFuseIsChecked) {
  engine::GameObject* barrel = Target("Barrel", "Metal", {2, 0.5f, 0});
  auto* barrelHit = barrel->AddComponent<Crate>();
  engine::GameObject* far = Target("Far Barrel", "Metal", {30, 0.5f, 0});
  auto* farHit = far->AddComponent<Crate>();

  // The pool's grenade: its fuse sets off the explosive it carries, which blasts.
  engine::GameObject* g = pool->SpawnPooledObj(kThrownGrenade, {0, 0.2f, 0}, engine::Identity());
  auto* grenade = g->GetComponent<game::GrenadeObject>();
  grenade->fuseTimeAmt = 0.5f;
  testsupport::Frames(w, 20);
  EXPECT_FALSE(grenade->exploded());
  testsupport::Frames(w, 60);
  EXPECT_TRUE(grenade->exploded());
  grenade->Detonate();
  testsupport::Frames(w, 30);
  EXPECT_EQ(barrelHit->hits, 1);
  EXPECT_GT(barrelHit->taken, 0);
  EXPECT_EQ(farHit->hits, 0) << "out of reach";
  EXPECT_TRUE(fx->explosionObj) << "the explosion particles played";

  // One without an explosive hurts nothing and goes straight back to the pool.
  engine::GameObject* g2 = pool->SpawnPooledObj(kThrownGrenade, {0, 0.2f, 0}, engine::Identity());
  for (const auto& c : g2->components())
    if (c->typeName() == "ExplosiveObject") w.Destroy(c.get());
  auto* bare = g2->GetComponent<game::GrenadeObject>();
  bare->fuseTimeAmt = 0.2f;
  testsupport::Frames(w, 60);
  EXPECT_TRUE(bare->exploded());
  EXPECT_EQ(barrelHit->hits, 1);
  EXPECT_FALSE(g2->activeSelf()) << "back in the pool";

  const auto lines = Lines("projectile");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "exploded");
  EXPECT_EQ(lines[0]["projectile"], "grenade");
}

TEST_F(Projectiles, ACasingRidesWithTheWeaponThenFallsClinksOnceAndGoesBack) {
  engine::GameObject* weapon = w.CreateObject("Weapon");
  weapon->transform().SetPosition({0, 1.5f, 0});
  engine::GameObject* o = pool->SpawnPooledObj(kShellRifle, {0.1f, 1.5f, 0}, engine::Identity());
  o->transform().SetParent(&weapon->transform());
  auto* shell = o->GetComponent<game::ShellEjection>();
  // Two seconds are 120 frames. The test runs 10, 30, 60 and 40, 140 in all, and so ends just
  // after the casing's time.
  shell->shellDuration = 2;
  shell->InitializeShell();
  // A velocity change ignores mass, so the casing gains exactly this speed.
  o->GetComponent<engine::Rigidbody>()->AddForce({0.5f, 0.5f, 0}, engine::ForceMode::VelocityChange);
  testsupport::Frames(w, 10);
  EXPECT_EQ(o->transform().parent(), &weapon->transform()) << "within the weapon's parenting time";
  // Now 40 frames in, 0.67 s, past the half second for which the casing follows the weapon; the
  // check before came at 0.17 s.
  testsupport::Frames(w, 30);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(o->transform().parent(), &poolObj->transform()) << "let go after half a second";
  testsupport::Frames(w, 60);
  EXPECT_LT(o->transform().position().y, 0.2f) << "on the ground";
  int clinks = 0;
  for (const auto& l : Lines("sound")) clinks += l["clip"] == "ShellCasing";
  EXPECT_EQ(clinks, 1) << "its first contact only";
  testsupport::Frames(w, 40);
  EXPECT_FALSE(o->activeSelf()) << "back in the pool after its time";
}

}  // namespace
