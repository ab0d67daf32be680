// The actions around the shot: the fire-mode switch, the dry-fire click, the
// off-hand melee attack and the charge of bows and grenades.
#include <nlohmann/json.hpp>

#include "engine/physics/rigidbody.h"
#include "weapons/arrow_object.h"
#include "weapons/firing_fixture.h"
#include "weapons/grenade_object.h"
#include "weapons/kiv_object_pool.h"

namespace {

using Actions = zorn_test::FiringRange;

// The tests press buttons on the firing range, play some frames and read the outcome from the
// trace lines and the weapon's fields. OffhandMelee brings the target part close and counts
// swings. Charge builds a pool holding an arrow and a grenade; its Draw holds fire, lets go and
// steps until a new shot is traced, so that the launched projectile can be read at once.
TEST_F(Actions, TheModeSwitchCyclesSemiBurstAutomatic) {
  weapon->fireModeSelectable = true;
  weapon->burstAndAuto = true;
  weapon->semiAuto = true;
  Settle();
  for (int i = 0; i < 3; ++i) {
    Tap("Fire Mode");
    Play(0.1f);
  }
  std::vector<std::string> modes;
  for (const auto& l : Lines("weapon_mode")) modes.push_back(l["mode"]);
  EXPECT_EQ(modes, (std::vector<std::string>{"burst", "auto", "semi"}));
  // Without the burst step: semi-automatic and the weapon's own mode.
  weapon->burstAndAuto = false;
  // The three taps above ended on semi, so these two give auto and then semi. The trace still
  // holds the earlier lines, hence the look at the last two.
  Tap("Fire Mode");
  Tap("Fire Mode");
  const auto l = Lines("weapon_mode");
  EXPECT_EQ(l[l.size() - 2]["mode"], "auto");
  EXPECT_EQ(l.back()["mode"], "semi");
}

TEST_F(Actions, AnEmptyWeaponClicksOncePerPress) {
  weapon->bulletsLeft = 0;
  weapon->ammo = 0;
  Settle();
  Press("Fire");
  Play(1.0f);
  Press("Fire", false);
  Play(0.1f);
  Tap("Fire");
  // One click for the whole second of holding and one for the tap; a click repeated while the
  // button stays down would raise the count.
  EXPECT_EQ(Lines("weapon_dry_fire").size(), 2u);
  EXPECT_TRUE(Lines("weapon_shot").empty());
}

class OffhandMelee : public zorn_test::FiringRange {
 protected:
  void SetUp() override {
    FiringRange::SetUp();
    weapon->offhandMeleeAttack = true;
    part->transform().SetPosition({0, 1.9f, 1.3f});  // within arm's reach
  }
  size_t Swings() { return Lines("weapon_melee").size(); }
};

TEST_F(OffhandMelee, HitsWithItsOwnDamageAndWaitsItsAttackTime) {
  Settle();
  Tap("Melee Attack");
  Play(0.3f);
  ASSERT_EQ(Swings(), 1u);
  // A swing also writes a weapon_shot line, told apart from a real shot by its melee flag.
  const auto shot = Lines("weapon_shot").back();
  EXPECT_TRUE(shot["melee"]);
  EXPECT_EQ(shot["hit_list"], "13:100");
  EXPECT_EQ(part->damageTaken, 100);
  EXPECT_EQ(weapon->bulletsLeft, 30) << "a melee takes no bullet";
  EXPECT_TRUE(weapon->silentShots) << "heard as an attack, not a shot";

  // This swing comes 0.3 s after the first and is accepted. The one after it comes too soon and
  // leaves the count at 2, until another 0.3 s has passed.
  Tap("Melee Attack");
  Play(0.1f);
  Tap("Melee Attack");  // 0.13 s after the last: refused
  EXPECT_EQ(Swings(), 2u);
  Play(0.3f);
  Tap("Melee Attack");
  EXPECT_EQ(Swings(), 3u);
}

TEST_F(OffhandMelee, LookingSteeplyDownNeedsThePermission) {
  struct Case {
    bool allowed;
    size_t swings;
  };
  Settle();
  look->rotationY = -80;
  // The count runs on across both cases: the refused tap leaves it at 0 and the permitted one, at
  // the same angle, makes it 1.
  for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
    weapon->allowDownwardMelee = c.allowed;
    Tap("Melee Attack");
    Play(0.5f);
    EXPECT_EQ(Swings(), c.swings) << c.allowed;
  }
}

TEST_F(OffhandMelee, AnEmptyGunSwingsWhenFiredIfSetTo) {
  weapon->meleeIfNoAmmo = true;
  weapon->bulletsLeft = 0;
  weapon->ammo = 0;
  Settle();
  Tap("Fire");
  Play(0.3f);
  EXPECT_EQ(Swings(), 1u);
  EXPECT_TRUE(Lines("weapon_dry_fire").empty());
}

// A bow and a grenade launched from the pool, charged by holding fire.
class Charge : public zorn_test::FiringRange {
 protected:
  // The pool is filled in before any test settles, because its copies are made once frames run.
  // Entry 0 stays without a template, so the arrow is index 1 and the grenade index 2.
  void SetUp() override {
    FiringRange::SetUp();
    engine::GameObject* arrow = Projectile("Arrow");
    arrow->AddComponent<game::ArrowObject>();
    engine::GameObject* grenade = Projectile("Grenade");
    grenade->AddComponent<game::GrenadeObject>();
    auto* pool = w.CreateObject("Pool")->AddComponent<game::KivObjectPool>();
    pool->objRegistry.resize(3);
    pool->objRegistry[1].templateObj = arrow;
    pool->objRegistry[1].poolSize = 2;
    pool->objRegistry[2].templateObj = grenade;
    pool->objRegistry[2].poolSize = 2;
    weapon->fireOnRelease = true;
    weapon->doReload = false;
    weapon->ammo = 5;
    weapon->fireRate = 0.5f;
    weapon->projectileForce = 20;
    weapon->projectilePoolIndex = 1;
  }
  engine::GameObject* Projectile(const char* name) {
    engine::GameObject* o = w.CreateObject(name);
    o->AddComponent<engine::BoxCollider>()->size = {0.1f, 0.1f, 0.6f};
    o->AddComponent<engine::Rigidbody>();
    o->SetActive(false);
    return o;
  }
  // The copy launched last: the active one (the template and idle copies are inactive).
  template <class T>
  T* Launched() {
    std::vector<T*> all;
    w.FindObjectsOfType(all);
    // Null when no copy is out, which the tests assert on before reading it. With several out, the
    // last one in search order is taken.
    return all.empty() ? nullptr : all.back();
  }
  // Holds fire for `seconds`, lets go and plays up to the frame of the shot.
  void Draw(float seconds) {
    const size_t shots = Lines("weapon_shot").size();
    Press("Fire");
    Play(seconds);
    Press("Fire", false);
    // At most 120 steps of a sixtieth, 2 s, so a shot that never comes ends in a failed check and
    // not in an endless loop.
    for (int i = 0; i < 120 && Lines("weapon_shot").size() == shots; ++i) Play(1 / 60.0f);
  }
};

TEST_F(Charge, TheHoldSetsTheChargeOfTheLaunch) {
  struct Case {
    float hold, mult;
  };
  Settle();
  for (const Case& c : {Case{1.5f, 0.5f}, Case{4.0f, 1.0f}}) {
    SCOPED_TRACE(c.hold);
    Draw(c.hold);
    // The charge is taken from the trace because the weapon's own value is back at 0 once the shot
    // has left.
    const auto release = Lines("weapon_release").back();
    EXPECT_NEAR(release["hold_mult"].get<double>(), c.mult, 0.02);
    const auto shot = Lines("weapon_shot").back();
    EXPECT_FALSE(shot["melee"]);
    EXPECT_EQ(weapon->fireHoldMult, 0) << "the charge is spent";
    auto* arrow = Launched<game::ArrowObject>();
    ASSERT_TRUE(arrow);
    EXPECT_NEAR(arrow->damageAddAmt, arrow->damageAdd * c.mult, 0.02f * arrow->damageAdd);
    EXPECT_NEAR(arrow->velFactor, c.mult, 0.02f);
    Play(2.0f);
  }
  // Two launches from 5 leave 3; with doReload off, each shot is paid for straight from ammo.
  EXPECT_EQ(weapon->ammo, 3);
  EXPECT_EQ(Lines("weapon_shot").size(), 2u);
}

}  // namespace

namespace {

TEST_F(Charge, AGrenadeFuseShortensWithTheCharge) {
  struct Case {
    float hold, fuse;
  };
  weapon->projectilePoolIndex = 2;
  Settle();
  // Half a charge: half the fuse and the 0.2 s margin; full: the margin only.
  for (const Case& c : {Case{1.5f, 0.5f * 2 + 0.2f}, Case{3.5f, 0.2f}}) {
    SCOPED_TRACE(c.hold);
    Draw(c.hold);
    auto* grenade = Launched<game::GrenadeObject>();
    ASSERT_TRUE(grenade);
    EXPECT_NEAR(grenade->fuseTimeAmt, c.fuse, 0.04f);
    const auto spawned = Lines("projectile");
    ASSERT_FALSE(spawned.empty());
    EXPECT_EQ(spawned.back()["event"], "spawned") << "the throw, before its blast";
    EXPECT_EQ(spawned.back()["projectile"], "grenade");
    Play(3.0f);
  }
  size_t throws = 0;
  for (const auto& l : Lines("projectile")) throws += l["event"] == "spawned" && l["projectile"] == "grenade";
  EXPECT_EQ(throws, 2u);
}

}  // namespace
