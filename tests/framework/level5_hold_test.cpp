// Level 5 of the real "GamePlay" scene, held by inputs alone in each game
// type: the helicopter's hover over the hill opens the landing zone, and the
// player crouched in it completes "Hold the hill until the helicopter
// arrives". Missing the helicopter loses to the countdown; standing idle
// loses to the slope guards.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "gameplay_run.h"
#include "support/trace_reader.h"
#include "won_by_play.h"

using nlohmann::json;
using testsupport::OfKind;

namespace {

constexpr const char* kLandingZone = "Levels/Level 5/Hold/Landing Zone";
constexpr const char* kHelicopter = "Levels/Level 5/Helicopter";

class Level5Hold : public frameworktest::GameplayRun {
 protected:
  // A run of `script` from a data folder of its own.
  std::vector<json> Play(int gameType, const std::string& script) {
    app::RunOptions o = Options(5, script);
    o.dataDir = (dataDir / ("type-" + std::to_string(gameType) + "-" + script)).string();
    o.setPrefs = {"Game Type=" + std::to_string(gameType)};
    o.trace = o.dataDir + ".jsonl";
    o.stopOn = "level_end";
    EXPECT_EQ(Run(o), app::kExitOk);
    return testsupport::ReadTrace(o.trace);
  }

  static double HoverTime(const std::vector<json>& lines) {
    for (const json& h : OfKind(lines, "heli"))
      if (h["object"] == kHelicopter && h["op"] == "rope") return h["t"];
    return -1;
  }
};

TEST_F(Level5Hold, TheHelicoptersArrivalCompletesTheHoldInEveryGameType) {
  struct Case {
    int gameType;
    const char* script;
  } cases[] = {{0, "win_level5_story.txt"}, {1, "win_level5_faction_war.txt"}, {2, "win_level5_waves.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto lines = Play(c.gameType, c.script);
    const auto ends = OfKind(lines, "level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["outcome"], "won");
    EXPECT_EQ(ends[0]["level"], 5);
    EXPECT_EQ(frameworktest::NotWonByPlay(lines), "");
    EXPECT_TRUE(OfKind(lines, "player_death").empty());

    // The one objective is done by the landing zone, which the player was in
    // when the helicopter's hover opened it, well inside the 3:00.
    const std::vector<std::string> sources = testsupport::EventSources(lines, "TaskComplete");
    EXPECT_EQ(sources, std::vector<std::string>{kLandingZone});
    const auto triggers = OfKind(lines, "mission_trigger");
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0]["object"], kLandingZone);
    EXPECT_EQ(triggers[0]["by"], "player");
    const double hover = HoverTime(lines);
    EXPECT_GT(hover, 120);
    EXPECT_LT(hover, 150);
    EXPECT_GE(triggers[0]["t"].get<double>(), hover);
    EXPECT_LT(triggers[0]["t"].get<double>(), hover + 0.1) << "the zone fires as it opens round the crouched player";
    EXPECT_EQ(OfKind(lines, "objective").front()["target"], "Levels/Level 5/Hold");

    // Each game type's own fight happened.
    int playerKills = 0, npcKills = 0, alliesLost = 0;
    for (const json& d : OfKind(lines, "npc_died")) {
      const std::string who = d["object"];
      if (who.find("/Ally ") != std::string::npos) {
        ++alliesLost;
        EXPECT_NE(d["cause"], "player") << who << " shot by the player";
      } else {
        playerKills += d["cause"] == "player";
        npcKills += d["cause"] == "npc";
      }
    }
    if (c.gameType == 0) {
      const auto released = OfKind(lines, "enemy_released");
      ASSERT_EQ(released.size(), 1u);
      EXPECT_EQ(released[0]["object"], "Levels/Level 5/Enemies/Truck");
      EXPECT_EQ(released[0]["group"], "Levels/Level 5/Enemies/Truck Group");
      EXPECT_NEAR(released[0]["t"].get<double>(), 60, 5);
      EXPECT_EQ(playerKills, 5) << "two slope guards and the truck's three";
    } else if (c.gameType == 1) {
      int allies = 0;
      for (const json& r : OfKind(lines, "npc_registered")) allies += r["faction"] == 1;
      EXPECT_EQ(allies, 4);
      EXPECT_EQ(playerKills + npcKills, 6) << "every raider fell";
      EXPECT_GT(npcKills, 0) << "the allies fought";
      EXPECT_TRUE(OfKind(lines, "wave_started").empty());
    } else {
      std::vector<int> started;
      for (const json& w : OfKind(lines, "wave_started")) started.push_back(w["wave"]);
      EXPECT_EQ(started, (std::vector<int>{1, 2}));
      EXPECT_EQ(playerKills, 11) << "waves 1 and 2 cleared";
      EXPECT_TRUE(OfKind(lines, "enemy_released").empty());
    }
  }
}

TEST_F(Level5Hold, WalkingOffTheHillMissesTheHelicopterAndTheCountdownLoses) {
  // The story hold until 120 s, then down the south slope: the zone opens
  // without the player in it and closes when the helicopter flies on.
  const auto lines = Play(0, "level5_helicopter_missed.txt");
  EXPECT_EQ(frameworktest::NotWonByPlay(lines), "");
  EXPECT_GT(HoverTime(lines), 0) << "the helicopter came";
  EXPECT_TRUE(OfKind(lines, "mission_trigger").empty());
  const auto ends = OfKind(lines, "level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "lost");
  bool byTimer = false;
  for (const json& e : OfKind(lines, "game_event")) {
    EXPECT_NE(e["event"], "TaskComplete");
    byTimer |= e["event"] == "GameLoose" && e["source"] == "timer";
  }
  EXPECT_TRUE(byTimer);
  EXPECT_TRUE(OfKind(lines, "player_death").empty());
}

TEST_F(Level5Hold, AnIdlePlayerIsShotDownBeforeTheHelicopterComes) {
  const auto lines = Play(0, "lose_level5_player_dies.txt");
  ASSERT_EQ(OfKind(lines, "player_death").size(), 1u);
  const auto ends = OfKind(lines, "level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "lost");
  EXPECT_EQ(HoverTime(lines), -1);
  bool byDeath = false;
  for (const json& e : OfKind(lines, "game_event"))
    byDeath |= e["event"] == "GameLoose" && e["source"] == "Players/Player 2/Player";
  EXPECT_TRUE(byDeath);
}

}  // namespace
