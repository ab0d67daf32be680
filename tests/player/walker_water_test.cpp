// The course's pool: under the surface the body holds its breath and,
// after fifteen seconds, drowns in ticks of damage; swimming forward brings
// it up, and surfacing gasps once.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "player/course_fixture.h"
#include "player/fps_player.h"

using namespace engine;

namespace {

using WalkerWater = zorn_test::WalkerCourse;

TEST_F(WalkerWater, HoldingBreathPastFifteenSecondsHurtsEveryOneAndThreeQuarterSecondsAndSurfacingGasps) {
  const float hitPoints = player->GetComponent<game::FPSPlayer>()->hitPoints;
  Play("at 0 send Course StartAt \"Pool Bottom\"\n"
       // Out of breath at 10 s, hurt from 15 s; then forward, which swims up
       // at the level view, and on out over the pool's side.
       "at 25 axis \"Joystick Move Y\" 1\n",
       1.0f);
  ASSERT_TRUE(walker->inWater);
  ASSERT_TRUE(walker->swimming);
  ASSERT_TRUE(walker->belowWater);
  ASSERT_TRUE(walker->holdingBreath);
  const double dive = walker->diveStartTime;
  EXPECT_LT(dive, 0.2);
  Play("", 8.5f);
  EXPECT_FALSE(walker->drowning) << "ten seconds of breath";
  Play("", 1.0f);
  EXPECT_TRUE(walker->drowning);
  EXPECT_EQ(player->GetComponent<game::FPSPlayer>()->hitPoints, hitPoints) << "not hurt before fifteen seconds";
  Play("", 14.6f);  // to 25.1 s
  EXPECT_TRUE(walker->holdingBreath);
  auto hurts = Lines("player_damage");
  ASSERT_EQ(hurts.size(), 6u) << "at 15, 16.75, 18.5, 20.25, 22 and 23.75 s";
  EXPECT_NEAR(hurts[0]["t"].get<double>(), dive + 15, 0.05);
  Play("", 5.0f);
  EXPECT_FALSE(walker->inWater) << "out of the pool at z " << Pos().z;
  EXPECT_FALSE(walker->holdingBreath);
  EXPECT_FALSE(walker->drowning);
  std::vector<double> gasps;
  for (const auto& s : Lines("sound"))
    if (s["clip"].get<std::string>().find("Gasp") != std::string::npos) gasps.push_back(s["t"].get<double>());
  ASSERT_EQ(gasps.size(), 1u);
  // Every tick, each 1.75 s (and at most a physics step) after the last,
  // until the head came out; none after.
  hurts = Lines("player_damage");
  ASSERT_GE(hurts.size(), 6u);
  for (size_t i = 0; i < hurts.size(); ++i) {
    EXPECT_EQ(hurts[i]["source"], "drowning");
    EXPECT_EQ(hurts[i]["how"], "hazard");
    EXPECT_FLOAT_EQ(hurts[i]["amount"].get<float>(), 7.0f);
    EXPECT_LT(hurts[i]["t"].get<double>(), gasps[0]);
    if (i > 0) {
      const double gap = hurts[i]["t"].get<double>() - hurts[i - 1]["t"].get<double>();
      EXPECT_GE(gap, 1.75 - 0.02) << i;
      EXPECT_LE(gap, 1.75 + 0.04) << i;
    }
  }
}

}  // namespace
