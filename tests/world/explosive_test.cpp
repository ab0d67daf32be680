// Barrels and grenades in the blast yard: set off once, the blast a delay
// later, its fall-off with distance, walls, chains, the clean-up that frees
// what was stuck in a barrel, and a pooled grenade coming back whole. Read
// from the run trace and the objects.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "weapons/arrow_object.h"
#include "weapons/fade_out_decals.h"
#include "weapons/grenade_object.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/weapon_effects.h"
#include "world/explosive_object.h"
#include "world/yard_fixture.h"

namespace {

using nlohmann::json;
using zorn_test::BlastYard;
using zorn_test::kOneFrame;

constexpr int kArrowEntry = 7;
constexpr int kGrenadeEntry = 8;

TEST_F(BlastYard, ABarrelGoesOffOnceItsDelayAfterItsHitPointsRunOut) {
  auto* barrel = Get<game::ExplosiveObject>("Yard/Test Barrel");
  ASSERT_TRUE(barrel);
  auto* mesh = Find("Yard/Test Barrel/Model")->GetComponent<engine::Renderer>();
  bool hiddenAtBlast = false;
  Play(
      "at 0.5 send \"Yard/Test Barrel\" ApplyDamage 60\n"
      "at 0.6 send \"Yard/Test Barrel\" ApplyDamage 60\n"  // 120 of 100: set off
      "at 0.7 send \"Yard/Test Barrel\" ApplyDamage 50\n",  // after that: only counted
      1.0f, [&] {
        if (barrel->exploded() && !hiddenAtBlast) hiddenAtBlast = !mesh->enabled();
      });
  const auto times = ExplosionTimes("Test Barrel");
  ASSERT_EQ(times.size(), 1u);
  EXPECT_GE(times[0], 0.6 + barrel->damageDelay - 1e-3);
  EXPECT_LE(times[0], 0.6 + barrel->damageDelay + kOneFrame);
  EXPECT_TRUE(hiddenAtBlast);
  EXPECT_FLOAT_EQ(barrel->hitPoints, 100 - 170);
  EXPECT_TRUE(barrel->detonated);
  EXPECT_TRUE(barrel->audioPlayed);
  const auto blast = LinesFor("explosion", "object", "Test Barrel").front();
  EXPECT_EQ(blast["cause"], "damage");
  EXPECT_EQ(blast["position"], "10.00 0.60 20.00");
  EXPECT_FALSE(blast["pooled"].get<bool>());
  const auto* source = barrel->GetComponent<engine::AudioSource>();
  EXPECT_GE(source->pitch, 0.75f);
  EXPECT_LE(source->pitch, 1.0f);
  EXPECT_EQ(LinesFor("sound", "object", "Yard/Test Barrel").size(), 1u);
  auto* fx = game::WeaponEffects::instance();
  ASSERT_TRUE(fx && fx->explosionObj);
  EXPECT_NEAR(glm::length(fx->explosionObj->transform().position() - engine::Vector3{10, 0.6f, 20}), 0, 1e-4f);
}

TEST_F(BlastYard, ABlastFallsOffWithDistanceStopsAtAWallAndPushesBodies) {
  engine::Rigidbody* loose = Get<engine::Rigidbody>("Yard/Loose Crate");
  engine::Vector3 push{0, 0, 0};
  Play("at 0.5 send \"Yard/Test Barrel\" ApplyDamage 100\n", 1.0f, [&] {
    if (push == engine::Vector3{0, 0, 0} && !ExplosionTimes("Test Barrel").empty()) push = loose->velocity();
  });
  struct Case {
    const char* npc;
    float damage, within;
  };
  // 200 x (1 - d / 7): 3.5 m 100, 6.95 m about 1.43; behind the wall nothing.
  for (const Case& c : {Case{"Yard/Dummy Near", 100, 0.1f}, Case{"Yard/Dummy Far", 200 * (1 - 6.95f / 7), 0.05f},
                        Case{"Yard/Dummy Behind Wall", 0, 0}}) {
    SCOPED_TRACE(c.npc);
    EXPECT_NEAR(DamageTo(c.npc), c.damage, c.within);
  }
  for (const json& l : LinesFor("blast_hit", "object", "Test Barrel")) {
    EXPECT_EQ(l["layer"], 13) << l.dump();
    EXPECT_NE(l["target"], "Dummy Behind Wall");
  }
  EXPECT_LT(push.z, -1) << "away from the barrel";
  EXPECT_GT(push.y, 0) << "and lifted";
}

TEST_F(BlastYard, AChainOfBarrelsGoesOffATwoTenthsOfASecondALink) {
  Play("at 0.5 send \"Barrels/Barrel 1\" ApplyDamage 100\n", 2.0f);
  double last = 0.5;
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "Barrel " + std::to_string(i);
    SCOPED_TRACE(name);
    const auto t = ExplosionTimes(name);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_GE(t[0] - last, 0.2 - 1e-3);
    EXPECT_LE(t[0] - last, 0.2 + kOneFrame);
    last = t[0];
  }
  // Each link took the fall-off at 3 m (enough on its own to empty 100 points).
  const auto hits = LinesFor("blast_hit", "object", "Barrel 1");
  ASSERT_FALSE(hits.empty());
  EXPECT_NEAR(hits.front()["damage"].get<float>(), 200 * (1 - 3.0f / 7), 1e-3f);
}

// The player shoots the nearest barrel of the line (straight ahead, through
// the path mine's trigger sphere) until it goes; an arrow sits in it too. Its holes go back to the pool, the arrow
// falls free, and the barrel is removed once its sound has ended.
TEST_F(BlastYard, AShotBarrelGivesBackItsHolesAndItsArrowWhenItIsRemoved) {
  auto* pool = game::KivObjectPool::instance();
  ASSERT_TRUE(pool);
  engine::GameObject* barrel = Find("Barrels/Barrel 5");
  game::ArrowObject* arrow = nullptr;
  std::vector<game::FadeOutDecals*> holes;
  bool stuckBeforeBlast = false;
  std::string script = "at 1.0 axis Mouse Y -0.08\nat 1.1 axis Mouse Y 0\n";
  for (int i = 0; i < 3; ++i)
    script += "at " + std::to_string(2 + 0.5 * i) + " press Fire\nat " + std::to_string(2.1 + 0.5 * i) +
              " release Fire\n";
  Play(script, 5.0f, [&] {
    const double t = engine::Time::unscaledTime();
    if (!arrow && t >= 1.0) {
      engine::GameObject* o =
          pool->SpawnPooledObj(kArrowEntry, {0.15f, 0.9f, 22}, engine::LookRotation({0, 0, 1}));
      arrow = o->GetComponent<game::ArrowObject>();
      arrow->InitializeProjectile();
      arrow->objectPoolIndex = kArrowEntry;
      o->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 30});
    }
    if (ExplosionTimes("Barrel 5").empty()) {
      holes.clear();
      for (const game::MultiDimensionalPool& e : pool->objRegistry)
        for (const auto& ref : e.pooledObjs)
          if (engine::GameObject* c = ref.get(); c && c->activeSelf() && c->transform().childCount() > 0)
            if (auto* d = c->transform().GetChild(0)->gameObject().GetComponent<game::FadeOutDecals>();
                d && d->surface() == &barrel->transform())
              holes.push_back(d);
      stuckBeforeBlast = arrow && arrow->stuckIn() && &arrow->stuckIn()->gameObject() == barrel;
    }
  });
  ASSERT_EQ(ExplosionTimes("Barrel 5").size(), 1u);
  EXPECT_EQ(LinesFor("explosion", "object", "Barrel 5").front()["cause"], "shot");
  EXPECT_TRUE(stuckBeforeBlast);
  ASSERT_GE(holes.size(), 2u) << "the shots made holes in it";
  const auto cleanup = LinesFor("cleanup", "object", "Barrel 5");
  ASSERT_EQ(cleanup.size(), 1u);
  EXPECT_EQ(cleanup[0]["op"], "removed");
  EXPECT_EQ(Find("Barrels/Barrel 5"), nullptr);
  for (game::FadeOutDecals* d : holes) {
    EXPECT_EQ(d->surface(), nullptr);
    EXPECT_FALSE(d->parentObj->activeSelf());
    EXPECT_EQ(d->parentObj->transform().parent(), &pool->transform());
  }
  ASSERT_TRUE(arrow);
  EXPECT_TRUE(arrow->falling);
  EXPECT_EQ(arrow->gameObject().tag, "Usable");
}

TEST_F(BlastYard, APooledGrenadeBlastsThenComesBackFromThePoolIntact) {
  auto* pool = game::KivObjectPool::instance();
  ASSERT_TRUE(pool);
  game::ExplosiveObject* own = nullptr;
  // Thrown twice: the second throw takes the same copy back out of the pool.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const size_t before = Lines("explosion").size();
    // The pool hands its copies out in turn: the others go straight back.
    engine::GameObject* g = pool->SpawnPooledObj(kGrenadeEntry, {30, 0.3f, 0}, engine::Identity());
    for (int i = 0; i < 6 && own && g != &own->gameObject(); ++i) {
      pool->RecyclePooledObj(kGrenadeEntry, g);
      g = pool->SpawnPooledObj(kGrenadeEntry, {30, 0.3f, 0}, engine::Identity());
    }
    ASSERT_TRUE(g);
    if (own) {
      ASSERT_EQ(g, &own->gameObject()) << "the same copy again";
    }
    own = g->GetComponent<game::ExplosiveObject>();
    ASSERT_TRUE(own);
    g->GetComponent<game::GrenadeObject>()->Thrown(0.3f);
    Play("", 4.0f);
    const auto lines = Lines("explosion");
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back()["cause"], "fuse");
    EXPECT_TRUE(lines.back()["pooled"].get<bool>());
    EXPECT_EQ(Lines("cleanup").back()["op"], "recycled");
    EXPECT_FALSE(g->activeSelf()) << "back in the pool";
    EXPECT_EQ(g->transform().parent(), &pool->transform());
    EXPECT_FALSE(own->detonated);
    EXPECT_FALSE(own->audioPlayed);
    EXPECT_FLOAT_EQ(own->hitPoints, own->initialHitPoints);
    for (engine::Renderer* r : [&] {
           std::vector<engine::Renderer*> rs;
           g->GetComponentsInChildren(rs, true);
           return rs;
         }())
      EXPECT_TRUE(r->enabled()) << "its mesh shows again";
  }
}

// With all six out, the pool hands the oldest out again, even mid-blast.
TEST_F(BlastYard, AGrenadeTakenAgainBeforeItsCleanUpStartsOverWhole) {
  auto* pool = game::KivObjectPool::instance();
  ASSERT_TRUE(pool);
  engine::GameObject* first = pool->SpawnPooledObj(kGrenadeEntry, {30, 0.3f, 0}, engine::Identity());
  auto* own = first->GetComponent<game::ExplosiveObject>();
  own->Detonate();
  Play("", 0.3f);
  ASSERT_TRUE(own->exploded());
  engine::GameObject* again = nullptr;
  for (int i = 0; i < 6; ++i) again = pool->SpawnPooledObj(kGrenadeEntry, {30, 0.3f, 4}, engine::Identity());
  ASSERT_EQ(again, first);
  EXPECT_FALSE(own->detonated);
  EXPECT_FALSE(own->exploded());
  EXPECT_FLOAT_EQ(own->hitPoints, own->initialHitPoints);
  Play("", 2.0f);
  EXPECT_TRUE(first->activeSelf()) << "not sent back by the old clean-up";
}

}  // namespace
