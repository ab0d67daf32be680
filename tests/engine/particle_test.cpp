// Particle systems: emission, bursts, motion in world space and scaled time,
// the fixed capacity and reading and writing live particles.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/particle_system.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60;

void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A system configured before it wakes (capacity and play-on-awake are read then).
ParticleSystem* MakeSystem(World& w, const std::function<void(ParticleSystem&)>& setUp = {}) {
  GameObject* o = w.CreateObject("Sparks");
  // Kept inactive while it is configured, so that the component wakes at SetActive(true) with its
  // final values.
  o->SetActive(false);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  // With no spread, particles leave straight along the system's forward axis and tests can work
  // out exact positions. setUp runs afterwards and may override both defaults.
  ps->shapeAngle = 0;
  // Calling an empty std::function would throw, so the default argument is skipped.
  if (setUp) setUp(*ps);
  o->SetActive(true);
  return ps;
}

void RunFor(World& w, float seconds) {
  // Rounds to the nearest frame, because a quotient such as 59.99 would otherwise lose one. 0.51 s
  // gives 30.6 and so 31 frames.
  const int frames = static_cast<int>(seconds / kFrame + 0.5f);
  for (int i = 0; i < frames; ++i) w.Frame(kFrame);
}
}  // namespace

TEST(Particles, PlayingEmitsAtItsRateAndStopLetsTheLiveOnesRunOut) {
  World w;
  ParticleSystem* ps = MakeSystem(w, [](ParticleSystem& p) {
    p.emissionRate = 10;
    p.startLifetime = 2;
  });
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  RunFor(w, 1);
  EXPECT_EQ(ps->particleCount(), 10);
  RunFor(w, 1.5f);
  // At 2.5 s 25 have been emitted, and the 5 from the first half second have outlived their 2 s.
  EXPECT_EQ(ps->particleCount(), 20);  // the first ones die at 2 s
  ps->Stop();
  EXPECT_TRUE(ps->IsAlive());
  // Slightly longer than one lifetime, so that even a particle emitted just before Stop is gone.
  RunFor(w, 2.1f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

// Emits 20 per second for 0.5 s, which makes 10. Their lifetime of 10 s outlasts the run, so the
// system is alive although it no longer plays.
TEST(Particles, NonLoopingSystemStopsEmittingAfterItsDuration) {
  World w;
  ParticleSystem* ps = MakeSystem(w, [](ParticleSystem& p) {
    p.looping = false;
    p.duration = 0.5f;
    p.emissionRate = 20;
    p.startLifetime = 10;
    p.playOnAwake = true;
  });
  EXPECT_TRUE(ps->isPlaying());
  RunFor(w, 2);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_TRUE(ps->IsAlive());
}

TEST(Particles, BurstIsTheEmissionRateRoundedHalfToEven) {
  struct Case {
    float rate;
    int want;
  };
  // The halves show the rule: 2.5 and 1.5 both give 2, 3.5 gives 4 and 0.5 gives 0. A negative
  // rate emits nothing.
  const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {0.4f, 0}, {10, 10}, {0.5f, 0}, {1.5f, 2}, {-3, 0}};
  for (const Case& c : cases) {
    World w;
    ParticleSystem* ps = MakeSystem(w, [&](ParticleSystem& p) { p.emissionRate = c.rate; });
    EXPECT_EQ(ps->Burst(), c.want) << c.rate;
    EXPECT_EQ(ps->particleCount(), c.want) << c.rate;
  }
}

TEST(Particles, ParticlesLiveInWorldSpaceFromWhereTheSystemWas) {
  World w;
  ParticleSystem* ps = MakeSystem(w, [](ParticleSystem& p) {
    p.startSpeed = 4;
    p.startLifetime = 1;
  });
  ps->transform().SetPosition({1, 2, 3});
  ps->transform().SetRotation(Euler(0, 90, 0));  // forward is +X
  // Emit works on a system that was never played, so no particles from the emission rate mix with
  // this one.
  ps->Emit(1);
  Particle p;
  ASSERT_EQ(ps->GetParticles(&p, 1), 1);
  ExpectVec(p.position, {1, 2, 3});
  ExpectVec(p.velocity, {4, 0, 0});
  ps->transform().SetPosition({100, 0, 0});  // moving the system leaves its particles
  RunFor(w, 0.5f);
  ps->GetParticles(&p, 1);
  // 1 + 4 x 0.5 = 3 on x, counted from the old place and not from x = 100.
  ExpectVec(p.position, {3, 2, 3});
  EXPECT_NEAR(p.remainingLifetime, 0.5f, 1e-3f);
  // Together with the first half second this makes 61 frames, just past the lifetime of 1 s.
  RunFor(w, 0.51f);
  EXPECT_EQ(ps->particleCount(), 0);

  // Gravity pulls them down at gravityModifier x 9.81.
  ps->gravityModifier = 1;
  ps->transform().SetRotation(Identity());
  // With no starting speed, gravity alone accounts for the motion checked below.
  ps->startSpeed = 0;
  ps->Emit(1);
  RunFor(w, 0.5f);
  ps->GetParticles(&p, 1);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-2f);
  // The exact fall is 1.226 m. Moving in steps of 1/60 s is off by about 0.5 x 9.81 x 0.5 / 60 =
  // 0.04 m, hence the wide tolerance.
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f * 0.25f, 0.05f);
}

TEST(Particles, ConeSpreadStaysInsideItsAngleAndRepeatsForTheSameSeed) {
  // Builds a new world and system per call, so the random sequence starts from the seed and not
  // from where another call left it.
  auto directions = [](int seed) {
    World w;
    ParticleSystem* ps = MakeSystem(w, [&](ParticleSystem& p) {
      p.shapeAngle = 30;
      p.randomSeed = seed;
      p.startSpeed = 1;
    });
    ps->Emit(50);
    std::vector<Particle> out(50);
    ps->GetParticles(out.data(), 50);
    return out;
  };
  const auto a = directions(7), b = directions(7), c = directions(8);
  bool differs = false;
  for (size_t i = 0; i < a.size(); ++i) {
    // At speed 1 the velocity has unit length, so its z is the cosine of the angle to forward, at
    // least 0.866 for 30 degrees.
    EXPECT_GE(a[i].velocity.z, std::cos(30 * 0.0174533f) - 1e-4f);  // within 30 degrees of forward
    EXPECT_EQ(a[i].velocity, b[i].velocity);
    differs |= a[i].velocity != c[i].velocity;
  }
  EXPECT_TRUE(differs);
}

TEST(Particles, TimeScaleZeroAndADisabledSystemStandStill) {
  World w;
  ParticleSystem* ps = MakeSystem(w, [](ParticleSystem& p) {
    p.startSpeed = 1;
    p.emissionRate = 30;
  });
  ps->Play();
  RunFor(w, 0.5f);
  const int n = ps->particleCount();
  Particle before, after;
  ps->GetParticles(&before, 1);
  w.time().timeScale = 0;
  RunFor(w, 1);
  ps->GetParticles(&after, 1);
  EXPECT_EQ(ps->particleCount(), n);
  EXPECT_EQ(after.position, before.position);
  w.time().timeScale = 1;
  ps->SetEnabled(false);
  // One second of frames at normal time scale, so only the disabled component can be what holds
  // the particles still.
  RunFor(w, 1);
  ps->GetParticles(&after, 1);
  EXPECT_EQ(after.position, before.position);
  ps->SetEnabled(true);
  RunFor(w, 0.1f);
  ps->GetParticles(&after, 1);
  EXPECT_GT(after.position.z, before.position.z);
}

TEST(Particles, CapacityIsFixedAndEmissionsBeyondItAreDropped) {
  World w;
  ParticleSystem* ps = MakeSystem(w, [](ParticleSystem& p) { p.maxParticles = 16; });
  ps->Emit(10);
  // Only 6 of these 10 fit beside the first 10.
  ps->Emit(10);
  EXPECT_EQ(ps->capacity(), 16);
  EXPECT_EQ(ps->particleCount(), 16);
  ParticleSystem* huge = MakeSystem(w, [](ParticleSystem& p) { p.maxParticles = -5; });
  // A capacity below one is raised to one when the system wakes.
  EXPECT_EQ(huge->capacity(), 1);
}

TEST(Particles, ARateBeyondTheIntegersFillsThePoolAndNoMore) {
  // 1e30 a second over a frame is far past any int: the pool fills, and the
  // count owed does not carry over into later frames.
  World w;
  ParticleSystem* ps = MakeSystem(w, [](ParticleSystem& p) {
    p.maxParticles = 32;
    p.emissionRate = 1e30f;
    p.startLifetime = kFrame * 1.5f;
  });
  ps->Play();
  w.Frame(kFrame);
  EXPECT_EQ(ps->particleCount(), 32);
  ps->emissionRate = 0;
  RunFor(w, 0.1f);
  EXPECT_EQ(ps->particleCount(), 0) << "nothing owed from the huge rate";
  ps->emissionRate = 1e30f;
  ps->Burst();
  EXPECT_EQ(ps->particleCount(), 32) << "a burst of the huge rate fills the pool";
}

TEST(Particles, CallersBufferReadsOldestFirstAndWritesBackTheFirstOnes) {
  World w;
  ParticleSystem* ps = MakeSystem(w, [](ParticleSystem& p) {
    p.startSpeed = 0;
    p.startLifetime = 10;
  });
  for (int i = 0; i < 4; ++i) {
    // The x position marks each particle with its place in the emission order.
    ps->transform().SetPosition({static_cast<float>(i), 0, 0});
    ps->Emit(1);
  }
  Particle all[8];
  ASSERT_EQ(ps->GetParticles(all, 8), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(all[i].position.x, i);  // newest last

  // A buffer of one sees (and moves) only the first live particle.
  Particle one;
  ASSERT_EQ(ps->GetParticles(&one, 1), 1);
  one.position.y = 5;
  // Writing back one particle must not shorten the live list to one: the other three stay as they
  // were.
  ps->SetParticles(&one, 1);
  ps->GetParticles(all, 8);
  EXPECT_EQ(all[0].position.y, 5);
  EXPECT_EQ(all[1].position.y, 0);
  EXPECT_EQ(ps->particleCount(), 4);

  // Rewriting the newest ones (as impacts tilt them) and killing one.
  all[3].velocity = {0, 3, 0};
  all[1].remainingLifetime = 0;
  ps->SetParticles(all, 4);
  // The killed particle is gone as soon as SetParticles returns, without a frame in between. The
  // rest close up in order, so the one from x = 2 is now at index 1.
  ASSERT_EQ(ps->GetParticles(all, 8), 3);
  EXPECT_EQ(all[1].position.x, 2);
  EXPECT_EQ(all[2].velocity, Vector3(0, 3, 0));
  EXPECT_EQ(ps->GetParticles(all, 0), 0);
  ps->SetParticles(all, 99);  // more than live: only the live ones change
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST(Particles, DrawnColourIsStartColourTimesTint) {
  World w;
  ParticleSystem* ps = MakeSystem(w, [](ParticleSystem& p) { p.startColor = {1, 0.5f, 0.2f, 1}; });
  ps->Emit(1);
  // Set after Emit, so the tint has to be applied when drawing and not stored in the particle.
  ps->tint = {0.5f, 1, 1, 0.5f};  // changes live particles too
  Particle p;
  ps->GetParticles(&p, 1);
  EXPECT_EQ(ps->DrawColor(p), (Color{0.5f, 0.5f, 0.2f, 0.5f}));
}

TEST(Particles, DestroyedAndDeactivatedSystemsLeaveTheEffectsSystem) {
  World w;
  ParticleSystem* a = MakeSystem(w);
  ParticleSystem* b = MakeSystem(w);
  EffectsSystem* fx = w.GetSystem<EffectsSystem>();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->systemCount(), 2u);
  // Leaving the effects system takes effect at once here, whereas the destroyed system below is
  // counted after a frame has run.
  a->gameObject().SetActive(false);
  EXPECT_EQ(fx->systemCount(), 1u);
  w.Destroy(&b->gameObject());
  w.Frame(kFrame);
  EXPECT_EQ(fx->systemCount(), 0u);
  a->gameObject().SetActive(true);
  EXPECT_EQ(fx->systemCount(), 1u);
  // Runs a frame with the returned system, which must work after its neighbour was destroyed.
  w.Frame(kFrame);
}
