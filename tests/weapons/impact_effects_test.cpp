// Impacts by surface tag: the effect object, the sound, whether a bullet hole
// is left, the scattering of the newest particles; and that a steady stream
// of pooled impacts allocates nothing.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/effects/particle_system.h"
#include "engine/render/mesh_renderer.h"
#include "support/alloc_count.h"
#include "weapons/effects_fixture.h"
#include "weapons/fade_out_decals.h"

namespace {

using zorn_test::EffectsFixture;
using namespace zorn_test;

// One row: what is hit and how, then what should come of it. holeEntry indexes the pool's registry
// directly, so it relies on PoolEntry matching the order of the pool template.
struct SurfaceCase {
  const char* tag;
  bool melee;
  const char* surface;  // as traced
  const char* effect;
  const char* sound;
  int holeEntry;  // -1: no hole
};

// Row order matters: row k is hit at x = 3k and is compared with the k-th impact and sound lines.
// Unknown tags share the metal effect with the dirt sound and hole. Melee changes the sound and
// hole for dirt, but not for glass or flesh.
const SurfaceCase kCases[] = {
    {"Dirt", false, "Dirt", "Dirt Impact", "ImpactDirt", kHoleDirt},
    {"Metal", false, "Metal", "Metal Impact", "ImpactMetal", kHoleMetal},
    {"Wood", false, "Wood", "Wood Impact", "ImpactWood", kHoleWood},
    {"Glass", false, "Glass", "Glass Impact", "ImpactGlass", kHoleGlass},
    {"Stone", false, "Stone", "Stone Impact", "ImpactStone", kHoleStone},
    {"Water", false, "Water", "Water Impact", "ImpactWater", -1},
    {"Flesh", false, "Flesh", "Flesh Impact", "ImpactFlesh", -1},
    {"Crate", false, "default", "Metal Impact", "ImpactDirt", kHoleDirt},
    {"Untagged", false, "default", "Metal Impact", "ImpactDirt", kHoleDirt},
    {"Dirt", true, "Dirt", "Dirt Impact", "ImpactMelee", kHoleMelee},
    {"Glass", true, "Glass", "Glass Impact", "ImpactGlass", kHoleGlass},
    {"Flesh", true, "Flesh", "Flesh Impact", "ImpactFlesh", -1},
};

using ImpactEffects = EffectsFixture;

TEST_F(ImpactEffects, EachSurfaceTagGetsItsEffectSoundAndHole) {
  int i = 0;
  for (const SurfaceCase& c : kCases) {
    SCOPED_TRACE(std::string(c.tag) + (c.melee ? " (melee)" : ""));
    const engine::Vector3 at{float(i) * 3, 1, 5};
    // The box is 1 m deep and centred half a metre behind the hit point, so the point lies on its
    // near face. Spacing of 3 m keeps neighbouring boxes apart.
    engine::GameObject* target = Target("Target " + std::to_string(i++), c.tag, at + engine::Vector3(0, 0, 0.5f));
    // Several rows draw on the same entry (Dirt, Crate and Untagged all use kHoleDirt), so the
    // check is for one more than before, not for exactly one.
    const int holesBefore = c.holeEntry >= 0 ? ActiveIn(c.holeEntry) : 0;
    engine::RaycastHit hit;
    hit.point = at;
    hit.normal = {0, 0, -1};
    hit.collider = target->GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(fx->ImpactEffects(hit.collider, hit.point, false, c.melee, hit.normal));
    fx->BulletMarks(hit, c.melee);
    // ImpactEffects leaves the effect object it used in impactObj, so this must be read before the
    // next row's impact replaces it.
    ASSERT_NE(fx->impactObj.get(), nullptr);
    EXPECT_EQ(fx->impactObj->name, c.effect);
    EXPECT_TRUE(fx->impactObj->activeSelf());
    EXPECT_NEAR(glm::length(fx->impactObj->transform().position() - at), 0, 1e-4f) << "placed at the hit";
    if (c.holeEntry >= 0) {
      EXPECT_EQ(ActiveIn(c.holeEntry), holesBefore + 1);
    }
    testsupport::Frames(w, 1);
  }
  // No hole anywhere for water and flesh: every hole made is accounted for above.
  int holes = 0;
  // Relies on the hole entries being contiguous in PoolEntry, from kHoleDirt to kHoleMelee. Nine
  // of the twelve rows leave a hole, and all nine must still be out here.
  for (int e = kHoleDirt; e <= kHoleMelee; ++e) holes += ActiveIn(e);
  int expected = 0;
  for (const SurfaceCase& c : kCases) expected += c.holeEntry >= 0;
  EXPECT_EQ(holes, expected);

  const auto impacts = Lines("impact");
  // Asserted before the loop, which uses the same index for the trace lines and for kCases.
  ASSERT_EQ(impacts.size(), std::size(kCases));
  const auto sounds = Lines("sound");
  for (size_t k = 0; k < impacts.size(); ++k) {
    SCOPED_TRACE(kCases[k].tag);
    EXPECT_EQ(impacts[k]["surface"], kCases[k].surface);
    EXPECT_EQ(impacts[k]["effect"], kCases[k].effect);
    EXPECT_EQ(impacts[k]["sound"], kCases[k].sound);
    EXPECT_EQ(impacts[k]["melee"], kCases[k].melee);
    // The trace writes positions with two decimals, so row 2 reads "6.00 1.00 5.00".
    EXPECT_EQ(impacts[k]["position"], std::to_string(k * 3) + ".00 1.00 5.00");
  }
  // Every impact sounded, through the pooled sound objects.
  ASSERT_EQ(sounds.size(), std::size(kCases));
  for (size_t k = 0; k < sounds.size(); ++k) EXPECT_EQ(sounds[k]["clip"], kCases[k].sound);
}

// A surface without clips is silent; one whose first clip is unset keeps the
// sound of the impact before it.
TEST_F(ImpactEffects, AnEmptyClipListSilencesItsSurfaceAnUnsetFirstClipKeepsTheLastSound) {
  struct Case {
    const char* name;
    bool unsetFirst;
    const char* sound;
  };
  const engine::Vector3 at{0, 1, 5};
  engine::GameObject* metal = Target("Metal Plate", "Metal", at + engine::Vector3(0, 0, 0.5f));
  engine::GameObject* wood = Target("Wood Plate", "Wood", at + engine::Vector3(3, 0, 0.5f));
  for (const Case& c : {Case{"no clips", false, ""}, Case{"unset first clip", true, "ImpactMetal"}}) {
    SCOPED_TRACE(c.name);
    fx->woodImpactSounds.clear();
    if (c.unsetFirst) fx->woodImpactSounds.push_back(nullptr);
    const size_t soundsBefore = Lines("sound").size();
    fx->ImpactEffects(metal->GetComponent<engine::BoxCollider>(), at, false, false, {0, 0, -1});
    fx->ImpactEffects(wood->GetComponent<engine::BoxCollider>(), at + engine::Vector3(3, 0, 0), false, false,
                      {0, 0, -1});
    testsupport::Frames(w, 1);
    const auto impacts = Lines("impact");
    ASSERT_GE(impacts.size(), 2u);
    EXPECT_EQ(impacts[impacts.size() - 2]["sound"], "ImpactMetal");
    EXPECT_EQ(impacts.back()["surface"], "Wood");
    EXPECT_EQ(impacts.back()["sound"], c.sound);
    const auto sounds = Lines("sound");
    EXPECT_EQ(sounds.size() - soundsBefore, c.unsetFirst ? 2u : 1u) << "what played";
  }
}

// The newest particles of a tilting surface head straight out along the
// normal at scattered speeds; the default surface keeps its cone.
TEST_F(ImpactEffects, OnlyRecognisedRoughSurfacesScatterAlongTheNormal) {
  const engine::Vector3 normal = glm::normalize(engine::Vector3(0.3f, 0.4f, -1));
  // Fires one impact at a plate with the given tag and returns the particles it made. It reads the
  // metal effect for both tags, since an unknown tag such as "Plastic" falls back to that effect.
  // Clearing first keeps the previous call's burst out of the count.
  auto newest = [&](const char* tag) {
    engine::GameObject* t = Target(std::string("Plate ") + tag, tag, {0, 1, 3});
    fx->metalImpact->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>()->Clear();
    fx->ImpactEffects(t->GetComponent<engine::BoxCollider>(), {0, 1, 2.5f}, false, false, normal);
    auto* sparks = fx->metalImpact->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>();
    std::vector<engine::Particle> ps(64);
    // GetParticles fills at most 64 entries and returns how many it wrote; the buffer is cut to
    // that number.
    ps.resize(static_cast<size_t>(sparks->GetParticles(ps.data(), 64)));
    return ps;
  };
  const auto tilted = newest("Metal");
  ASSERT_EQ(tilted.size(), 12u) << "a burst is the emission rate";
  for (const engine::Particle& p : tilted) {
    const float speed = glm::length(p.velocity);
    // The cross product of two unit vectors is the sine of the angle between them, so near zero
    // means the particle moves along the normal's line.
    EXPECT_NEAR(glm::length(glm::cross(p.velocity / speed, normal)), 0, 1e-4f);
    // Scattering scales the start speed of 5 by 0.1 to 1.75, giving speeds from 0.5 to 8.75.
    EXPECT_GE(speed, 5 * 0.1f - 1e-4f);
    EXPECT_LE(speed, 5 * 1.75f + 1e-4f);
  }
  const auto cone = newest("Plastic");
  ASSERT_EQ(cone.size(), 12u);
  int offAxis = 0;
  for (const engine::Particle& p : cone) {
    EXPECT_NEAR(glm::length(p.velocity), 5, 1e-3f) << "start speed kept";
    // Counts particles that leave the normal. One is enough, as a cone may also send some nearly
    // straight out.
    offAxis += glm::length(glm::cross(glm::normalize(p.velocity), normal)) > 0.01f;
  }
  EXPECT_GT(offAxis, 0);
}

TEST_F(ImpactEffects, BulletHolesRideTheirSurfaceFadeAndGoBack) {
  engine::GameObject* door = Target("Door", "Wood", {0, 1, 3});
  // Its tag alone would leave a dirt hole, as the Untagged row of kCases shows; layer 13, the NPC
  // layer, is what prevents it.
  engine::GameObject* npc = Target("NPC", "Untagged", {3, 1, 3}, {1, 1, 1}, 13);
  engine::GameObject* pickup = Target("Ammo", "PickUp", {6, 1, 3});
  for (engine::GameObject* o : {door, npc, pickup}) {
    engine::RaycastHit hit;
    hit.collider = o->GetComponent<engine::BoxCollider>();
    hit.point = o->transform().position() - engine::Vector3(0, 0, 0.5f);
    hit.normal = {0, 0, -1};
    fx->BulletMarks(hit, false);
  }
  // An assertion rather than an expectation, because the search below must find an active hole for
  // the pointer to be valid.
  ASSERT_EQ(ActiveIn(kHoleWood), 1) << "none on NPCs or pickups";
  EXPECT_EQ(ActiveIn(kHoleDirt), 0);
  engine::GameObject* hole = nullptr;
  for (const auto& r : pool->objRegistry[kHoleWood].pooledObjs)
    if (r->activeSelf()) hole = r.get();
  auto* decal = hole->transform().GetChild(0)->gameObject().GetComponent<game::FadeOutDecals>();
  EXPECT_NEAR(glm::dot(decal->transform().up(), engine::Vector3(0, 0, -1)), 1, 1e-4f) << "faces out of the surface";
  // The hole sits 0.025 in front of the face at z = 2.5, along the normal, so at 2.475.
  EXPECT_NEAR(hole->transform().position().z, 2.5f - 0.025f, 1e-4f);

  door->transform().SetPosition({0, 1, 13});  // the door swings away; the hole goes with it
  testsupport::Frames(w, 1);
  // The door moved 10 along z and the hole followed by the same amount, keeping its 0.025 offset.
  EXPECT_NEAR(hole->transform().position().z, 12.5f - 0.025f, 1e-4f);

  testsupport::Frames(w, 60 * 10 + 30);  // half-way through the fade
  // The bounds are wide on purpose: they show a fade in progress without tying the test to its
  // exact curve.
  const float alpha = decal->RendererComponent->material.color.a;
  EXPECT_GT(alpha, 0.2f);
  EXPECT_LT(alpha, 0.8f);
  testsupport::Frames(w, 60 * 10);
  EXPECT_FALSE(hole->activeSelf());
  // Back under the pool's object, no longer a child of the door, so the copy can be handed out
  // again.
  EXPECT_EQ(hole->transform().parent(), &poolObj->transform());
}

TEST_F(ImpactEffects, AThousandPooledImpactsAllocateNothingAfterWarmUp) {
  engine::trace::Close();  // a run without a trace, as in play
  alloccount::CountLibraryAllocations countLibraries;
  const char* tags[] = {"Dirt", "Metal", "Wood", "Water", "Glass", "Flesh", "Stone", "Crate"};
  // Targets and hits are made up front, because creating objects allocates and would spoil the
  // measurement.
  std::vector<engine::RaycastHit> hits;
  for (int i = 0; i < 8; ++i) {
    engine::GameObject* t = Target(std::string("Wall ") + tags[i], tags[i], {float(i) * 2, 1, 4});
    engine::RaycastHit h;
    h.collider = t->GetComponent<engine::BoxCollider>();
    h.point = {float(i) * 2, 1, 3.5f};
    h.normal = {0, 0, -1};
    hits.push_back(h);
  }
  // Cycles through eight walls, with the two flags on every fifth and seventh impact and a frame
  // after every tenth. That pattern repeats after 280 impacts, so the 400 of the warm-up cover
  // each combination the measured run meets.
  auto impacts = [&](int n) {
    for (int i = 0; i < n; ++i) {
      const engine::RaycastHit& h = hits[static_cast<size_t>(i) % hits.size()];
      fx->ImpactEffects(h.collider, h.point, i % 5 == 0, i % 7 == 0, h.normal);
      fx->BulletMarks(h, i % 7 == 0);
      if (i % 10 == 9) w.Frame(1.0f / 60);
    }
  };
  impacts(400);  // every pooled copy has been out at least once
  const long n = alloccount::Measure([&] { impacts(1000); });
  EXPECT_EQ(n, 0);
  // Zero allocations would prove nothing if no sound had been taken from the pool.
  EXPECT_GT(ActiveIn(kSound), 0) << "the sounds really played";
}

}  // namespace
