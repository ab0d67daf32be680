// The shot clock and the trigger modes, checked through the run trace.
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/time.h"
#include "weapons/firing_fixture.h"

namespace {

using zorn_test::FiringRange;
using Shots = FiringRange;

class AtFrameRate : public FiringRange, public ::testing::WithParamInterface<float> {};

TEST_P(AtFrameRate, AutomaticFireKeepsExactSpacingOnTheAudioClock) {
  {
    const float fps = GetParam();
    weapon->ammo = 100;
    Settle(fps);
    Press("Fire");
    Play(1.0f, fps);
    Press("Fire", false);
    Play(0.5f, fps);
    const auto shots = Lines("weapon_shot");
    ASSERT_GE(shots.size(), 10u);
    ASSERT_LE(shots.size(), 11u);
    for (size_t i = 1; i < shots.size(); ++i) {
      EXPECT_EQ(shots[i]["clock"], "audio");
      EXPECT_NEAR(shots[i]["at"].get<double>() - shots[i - 1]["at"].get<double>(), double(weapon->fireRate), 1e-9);
    }
    // The scheduled sounds alternate between the two shot sources.
    int scheduled = 0;
    for (const auto& s : Lines("sound"))
      if (s["clip"] == "shot") scheduled += s["how"] == "scheduled";
    EXPECT_EQ(scheduled, int(shots.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Fps, AtFrameRate, ::testing::Values(30.0f, 60.0f, 144.0f));

TEST_F(Shots, AfterAPauseLongerThanTheRateTheNextShotGoesAtOnce) {
  Settle();
  Press("Fire");
  Play(0.3f);
  Press("Fire", false);
  Play(0.5f);
  const size_t before = Lines("weapon_shot").size();
  Press("Fire");
  Play(1 / 60.0f);
  const auto shots = Lines("weapon_shot");
  ASSERT_EQ(shots.size(), before + 1) << "in the frame of the press";
  EXPECT_NEAR(shots.back()["at"].get<double>(), engine::Time::audioTime(), 1e-9) << "restarted on the clock";
}

struct ClockCase {
  float fireRate, timeScale, seconds;
  const char* clock;
  size_t minShots, maxShots;
  const char* soundHow;
};
class OnGameTime : public FiringRange, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(OnGameTime, ShotsKeepTheRateInGameTime) {
  {
    const ClockCase& c = GetParam();
    weapon->fireRate = c.fireRate;
    Settle();
    engine::Time::SetTimeScale(c.timeScale);
    Press("Fire");
    // Game time: at 0.35 the second of game time takes ~2.86 s.
    Play(c.seconds / c.timeScale);
    Press("Fire", false);
    const auto shots = Lines("weapon_shot");
    ASSERT_GE(shots.size(), c.minShots);
    ASSERT_LE(shots.size(), c.maxShots);
    // Never closer than the rate in game time, and late by less than a frame.
    const double frame = 1 / 60.0, rate = c.fireRate / c.timeScale;
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_EQ(shots[i]["clock"], c.clock);
      if (i == 0) continue;
      const double gap = shots[i]["t"].get<double>() - shots[i - 1]["t"].get<double>();
      EXPECT_GE(gap, rate - 2e-4);
      EXPECT_LT(gap, rate + frame + 2e-4);
    }
    int matching = 0;
    for (const auto& s : Lines("sound"))
      if (s["clip"] == "shot") matching += s["how"] == c.soundHow;
    EXPECT_EQ(size_t(matching), shots.size());
  }
}

// A slow weapon: game time even with the audio clock running. Slow motion:
// the audio clock, but a full rate of game time between shots, and each
// sound played once at once rather than scheduled.
INSTANTIATE_TEST_SUITE_P(Cases, OnGameTime,
                         ::testing::Values(ClockCase{0.5f, 1, 2.6f, "game", 6, 6, "scheduled"},
                                           ClockCase{0.097f, 0.35f, 1.0f, "audio", 10, 11, "one_shot"}));

TEST_F(Shots, SemiAutomaticFiresOncePerPressAndBurstsRunToTheirEnd) {
  weapon->semiAuto = true;
  Settle();
  Press("Fire");
  Play(1.0f);
  Press("Fire", false);
  Play(0.2f);
  EXPECT_EQ(Lines("weapon_shot").size(), 1u) << "held for a second";
  Tap("Fire");
  Play(0.3f);
  EXPECT_EQ(Lines("weapon_shot").size(), 2u);

  weapon->semiAuto = false;
  weapon->burstFire = true;
  Tap("Fire");  // one frame, far shorter than the burst
  Play(1.0f);
  EXPECT_EQ(Lines("weapon_shot").size(), 5u) << "a whole burst of 3";
  Press("Fire");
  Play(1.0f);
  Press("Fire", false);
  Play(0.3f);
  EXPECT_EQ(Lines("weapon_shot").size(), 8u) << "holding gives one burst, not more";
}

TEST_F(Shots, StartNormalisesTheMagazine) {
  weapon->bulletsToReload = 50;
  weapon->bulletsLeft = 45;
  weapon->ammo = 5000;
  Play(0.1f);
  EXPECT_EQ(weapon->bulletsToReload, 30) << "whole magazines";
  EXPECT_FALSE(weapon->shellByShell());
  EXPECT_EQ(weapon->bulletsLeft, 30);
  EXPECT_EQ(weapon->ammo, 999);
}

TEST_F(Shots, SpreadGrowsFromTheSixthShotOfARun) {
  weapon->useRecoilIncrease = true;
  weapon->shotSpread = 0.1f;
  Settle();
  Press("Fire");
  Play(0.55f);
  Press("Fire", false);
  const auto shots = Lines("weapon_shot");
  ASSERT_GE(shots.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(shots[k]["just_fired"], k) << "the k-th shot sees k - 1";
    const double g = k < 5 ? 1.2 : std::pow(2.0, 0.6);
    EXPECT_NEAR(shots[k]["spread"].get<double>(), 0.1 * g, 1e-5) << "shot " << k + 1;
  }
}

}  // namespace
