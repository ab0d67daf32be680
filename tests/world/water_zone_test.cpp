// The course's pool as water: splashes, ripples and the trail, the breath
// line, the view under the surface and what leaving undoes.
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/effects/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "player/camera_control.h"
#include "player/course_fixture.h"
#include "weapons/player_weapons.h"
#include "world/water_zone.h"

using namespace engine;

namespace {

class PoolWater : public zorn_test::WalkerCourse {
 protected:
  void SetUp() override {
    WalkerCourse::SetUp();
    zone = w.Find("Pool Water")->GetComponent<game::WaterZone>();
    control = w.Find("Players/PlayerRig/Camera Object/Main Camera")->GetComponent<game::CameraControl>();
    ASSERT_TRUE(zone && control);
  }
  // The `water` lines of one state.
  std::vector<nlohmann::json> States(const char* state) const {
    std::vector<nlohmann::json> out;
    for (auto& l : Lines("water"))
      if (l["state"] == state) out.push_back(l);
    return out;
  }
  game::WaterZone* zone = nullptr;
  game::CameraControl* control = nullptr;
};

constexpr const char* kJumpIn =
    "at 0 send Course StartAt \"Tower Pool\"\nat 0.5 axis \"Joystick Move Y\" 1\nat 1.5 axis \"Joystick Move Y\" 0\n";

TEST_F(PoolWater, WalkingInMakesNoSplash) {
  Play("at 0 send Course StartAt \"Pool Side\"\nat 0.3 axis \"Joystick Move Y\" 1\n", 1.4f);
  ASSERT_EQ(States("enter").size(), 1u);
  EXPECT_TRUE(walker->inWater);
  EXPECT_TRUE(States("splash").empty());
}

TEST_F(PoolWater, JumpingInSplashesOnceFlatAtFullVolumeAndBurstsEachSplashSystemJustAboveTheSurface) {
  GameObject* splash = w.Find("Weapon Effects/Water Splash");
  ASSERT_TRUE(splash);
  std::vector<ParticleSystem*> systems;
  for (Transform* c : splash->transform().children()) systems.push_back(c->gameObject().GetComponent<ParticleSystem>());
  ASSERT_EQ(systems.size(), 2u);
  std::vector<int> counts;
  std::vector<float> heights;
  AudioSource* sound = nullptr;
  double seen = zone->lastSplashTime;
  Play(kJumpIn, 4.0f, [&] {
    if (zone->lastSplashTime == seen) return;
    seen = zone->lastSplashTime;
    for (ParticleSystem* ps : systems) {
      counts.push_back(ps->particleCount());
      heights.push_back(ps->transform().position().y);
    }
    std::vector<AudioSource*> sources;
    w.FindObjectsOfType(sources);
    for (AudioSource* s : sources)
      if (s->isPlaying() && s->clip && s->clip->name == "LandWater") sound = s;
  });
  ASSERT_EQ(counts.size(), 2u) << "one splash of the body";
  for (size_t i = 0; i < systems.size(); ++i) {
    EXPECT_EQ(counts[i], int(std::nearbyint(systems[i]->emissionRate))) << i;
    EXPECT_FLOAT_EQ(heights[i], zone->Surface() + 0.01f) << i;
  }
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->spatialBlend, 0.0f) << "heard as it is, wherever the body is";
  EXPECT_EQ(sound->volume, 1.0f);
  EXPECT_EQ(States("splash").size(), 1u);
  EXPECT_EQ(States("enter").size(), 1u);
}

TEST_F(PoolWater, StandingOnTheSurfaceRipplesEveryHalfSecondAndSwimmingLeavesATrailAtMostEveryFewFrames) {
  auto* ripple = w.Find("Weapon Effects/Ripples")->GetComponent<ParticleSystem>();
  ASSERT_TRUE(ripple);
  // The times the zone burst them, seen after each frame (bursts come in physics steps).
  std::vector<double> ripples, trails;
  float rippleHeight = 0;
  auto watch = [&] {
    rippleHeight = ripple->transform().position().y;
    if (zone->rippleEmitTime > 0 && (ripples.empty() || zone->rippleEmitTime != ripples.back()))
      ripples.push_back(zone->rippleEmitTime);
    if (zone->splashTrailTime > 0 && (trails.empty() || zone->splashTrailTime != trails.back()))
      trails.push_back(zone->splashTrailTime);
  };
  Play(std::string(kJumpIn) + "at 6 axis \"Joystick Move X\" 1\n", 6.0f, watch);
  EXPECT_FALSE(walker->holdingBreath);
  EXPECT_FLOAT_EQ(rippleHeight, zone->Surface() + 0.0005f);
  ASSERT_GE(ripples.size(), 6u);
  EXPECT_TRUE(trails.empty()) << "standing still";
  const double step = Time::fixedDeltaTime();
  for (size_t i = 1; i < ripples.size(); ++i) {
    EXPECT_GT(ripples[i] - ripples[i - 1], 0.5) << i;
    EXPECT_LT(ripples[i] - ripples[i - 1], 0.5 + step + 1e-4) << i;
  }
  const size_t standing = ripples.size();
  Play("", 1.0f, watch);
  ASSERT_GE(trails.size(), 5u);
  for (size_t i = 1; i < trails.size(); ++i) {
    EXPECT_GT(trails[i] - trails[i - 1], 0.075) << i;
    EXPECT_LT(trails[i] - trails[i - 1], 0.075 + step + 1e-4) << i;
  }
  EXPECT_EQ(ripples.size(), standing) << "no ripples while moving";
  EXPECT_EQ(States("trail").size(), trails.size());
}

TEST_F(PoolWater, TheEyeExactlyAtTheSurfaceHoldsItsBreathAndJustAboveBreathes) {
  Play("at 0 send Course StartAt \"Pool Bottom\"\n", 1.0f);
  Collider* volume = zone->GetComponent<Collider>();
  Collider* bodyCol = player->GetComponent<Collider>();
  ASSERT_TRUE(volume && bodyCol);
  Transform& water = zone->transform();
  // Raise or lower the water until its top is the eye height to the last bit.
  const float eye = walker->eyePos().y;
  Vector3 at = water.position();
  at.y += eye - zone->Surface();
  water.SetPosition(at);
  for (int i = 0; i < 64 && zone->Surface() != eye; ++i) {
    at.y = std::nextafter(at.y, zone->Surface() < eye ? 1e9f : -1e9f);
    water.SetPosition(at);
  }
  ASSERT_EQ(zone->Surface(), eye);
  walker->holdingBreath = false;
  zone->EnterWater(*bodyCol);
  EXPECT_TRUE(walker->holdingBreath);
  while (zone->Surface() >= eye) {
    at.y = std::nextafter(at.y, -1e9f);
    water.SetPosition(at);
  }
  zone->EnterWater(*bodyCol);
  EXPECT_FALSE(walker->holdingBreath);
}

TEST_F(PoolWater, UnderTheSurfaceTheViewTurnsUnderwaterOnceAndSurfacingGivesTheScenesOwnBack) {
  RenderSettings& render = RenderSettings::Of(w);
  const RenderSettings before = render;
  Light* sun = w.Find("Sun")->GetComponent<Light>();
  const Color sunBefore = sun->color;
  auto* weapons = w.Find("Players/PlayerRig/Camera Object/Weapon Rig")->GetComponent<game::PlayerWeapons>();
  const float flashAlpha = weapons->waterMuzzleFlashColor.a;
  GameObject* top = w.Find("Pool Surface");
  GameObject* under = w.FindByPath("Pool Underside");
  GameObject* bubbles = w.FindByPath("Weapon Effects/Underwater Bubbles");
  ASSERT_TRUE(top && under && bubbles);
  Play("at 0 send Course StartAt \"Pool Bottom\"\nat 3 axis \"Joystick Move Y\" 1\n", 2.0f);
  ASSERT_TRUE(zone->effectsState);
  EXPECT_TRUE(render.fog);
  EXPECT_EQ(render.fogColor, zone->underwaterFogColor);
  EXPECT_EQ(render.fogMode, FogMode::Linear);
  EXPECT_EQ(render.fogDensity, 0.15f);
  EXPECT_EQ(render.fogStartDistance, 0.0f);
  EXPECT_EQ(render.fogEndDistance, 15.0f);
  EXPECT_EQ(render.ambientLight, zone->underwaterLightColor);
  EXPECT_EQ(sun->color, zone->underwaterSunightColor);
  const Color flash = weapons->waterMuzzleFlashColor;
  EXPECT_EQ(Color(flash.r, flash.g, flash.b, 1), zone->underwaterFogColor) << "the flash takes the fog's colour";
  EXPECT_EQ(flash.a, flashAlpha);
  EXPECT_TRUE(under->activeSelf());
  EXPECT_FALSE(top->activeSelf());
  EXPECT_TRUE(bubbles->activeSelf());
  EXPECT_TRUE(zone->audioSource->isPlaying());
  EXPECT_TRUE(control->viewUnderwater);
  EXPECT_EQ(control->returnSpeedAmt, 2.0f) << "the roll levels out at the swimming rate";

  Play("", 4.0f);
  EXPECT_FALSE(walker->inWater) << "out of the pool at " << Pos().z;
  EXPECT_FALSE(zone->effectsState);
  EXPECT_EQ(render.fog, before.fog);
  EXPECT_EQ(render.fogColor, before.fogColor);
  EXPECT_EQ(render.fogMode, before.fogMode);
  EXPECT_EQ(render.fogDensity, before.fogDensity);
  EXPECT_EQ(render.fogStartDistance, before.fogStartDistance);
  EXPECT_EQ(render.fogEndDistance, before.fogEndDistance);
  EXPECT_EQ(render.ambientLight, before.ambientLight);
  EXPECT_EQ(sun->color, sunBefore);
  EXPECT_FALSE(under->activeSelf());
  EXPECT_TRUE(top->activeSelf());
  EXPECT_FALSE(bubbles->activeSelf());
  EXPECT_FALSE(zone->audioSource->isPlaying());
  EXPECT_FALSE(control->viewUnderwater);
  EXPECT_EQ(control->returnSpeedAmt, 4.0f);
  EXPECT_EQ(weapons->waterMuzzleFlashColor, flash) << "the flash colour stays as it was under water";
  const auto turns = Lines("underwater");
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_TRUE(turns[0]["on"].get<bool>());
  EXPECT_FALSE(turns[1]["on"].get<bool>());
}

TEST_F(PoolWater, TheCausticsLightShowsOnlyUnderTheSurfaceAndPlaysItsFramesInTurnThere) {
  auto* caustics = w.FindByPath("Pool Caustics")->GetComponent<Light>();
  ASSERT_TRUE(caustics);
  ASSERT_EQ(zone->frames.size(), 4u);
  // Under water from the start: the frames advance every 1/fps s while the light shows.
  std::vector<int> shown;
  Play("at 0 send Course StartAt \"Pool Bottom\"\nat 3 axis \"Joystick Move Y\" 1\n", 1.0f, [&] {
    if (shown.empty() || shown.back() != zone->index) shown.push_back(zone->index);
  });
  EXPECT_TRUE(caustics->gameObject().activeSelf());
  ASSERT_GE(shown.size(), 8u) << "eight a second";
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], (shown[i - 1] + 1) % 4) << i;
  EXPECT_EQ(caustics->cookie, zone->frames[size_t(zone->index)]);
  Play("", 5.0f);
  ASSERT_FALSE(zone->effectsState);
  EXPECT_FALSE(caustics->gameObject().activeSelf());
  const int held = zone->index;
  Play("", 1.0f);
  EXPECT_EQ(zone->index, held) << "a hidden light does not animate";
}

TEST_F(PoolWater, ThePlayerGoingInactiveInTheWaterClearsTheWalkersWaterFlags) {
  Play("at 0 send Course StartAt \"Pool Bottom\"\n", 1.0f);
  ASSERT_TRUE(walker->inWater && walker->swimming && walker->belowWater && walker->holdingBreath);
  walker->canWaterJump = false;
  player->SetActive(false);
  Play("", 0.1f);
  EXPECT_FALSE(walker->inWater);
  EXPECT_FALSE(walker->swimming);
  EXPECT_FALSE(walker->belowWater);
  EXPECT_FALSE(walker->holdingBreath);
  EXPECT_TRUE(walker->canWaterJump);
  EXPECT_FALSE(zone->effectsState) << "the view comes back out with it";
  EXPECT_EQ(States("leave").size(), 1u);
}

struct SteadyWaterCase {
  const char* name;
  const char* script;
  bool underwater;
};

class SteadyWater : public PoolWater, public ::testing::WithParamInterface<SteadyWaterCase> {};

TEST_P(SteadyWater, ASteadyFrameInTheWaterAllocatesNothing) {
  Play(GetParam().script, 4.0f);
  ASSERT_TRUE(walker->inWater);
  ASSERT_EQ(zone->effectsState, GetParam().underwater);
  runTrace.Close();
  const long allocations = alloccount::Measure([&] { Play("", 2.0f); });
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(walker->inWater);
}

INSTANTIATE_TEST_SUITE_P(
    Water, SteadyWater,
    ::testing::Values(SteadyWaterCase{"UnderTheSurface", "at 0 send Course StartAt \"Pool Bottom\"\n", true},
                      SteadyWaterCase{"RipplingOnTheSurface", kJumpIn, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
