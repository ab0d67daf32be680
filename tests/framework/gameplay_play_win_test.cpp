// Levels of the real "GamePlay" scene won by inputs alone: the finish points
// are walked into, and the trace says who completed each objective, so a
// win through the debug buttons or a scripted message is told apart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gameplay_run.h"
#include "won_by_play.h"
#include "support/trace_reader.h"

using nlohmann::json;
using frameworktest::NotWonByPlay;
using testsupport::OfKind;

namespace {

class GameplayPlayWin : public frameworktest::GameplayRun {
 protected:
  std::vector<json> RunTraced(int level, const std::string& script, const std::string& stopOn = "level_end") {
    app::RunOptions o = Options(level, script);
    o.trace = (dataDir / "trace.jsonl").string();
    o.stopOn = stopOn;
    o.seconds = 600;  // a run that never reaches its end fails instead of hanging
    EXPECT_EQ(Run(o), app::kExitOk);
    return testsupport::ReadTrace(o.trace);
  }
};

TEST_F(GameplayPlayWin, LevelOneIsWonByWalkingIntoItsFinishPoints) {
  const auto lines = RunTraced(1, "level1_barrel_and_bridge.txt");
  const auto ends = OfKind(lines, "level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "won");
  EXPECT_EQ(NotWonByPlay(lines), "");
  EXPECT_TRUE(OfKind(lines, "player_damage").empty()) << "the guards saw the crouched walk to the barrel";

  // Each objective names its finish point and where it is; each point was
  // entered by the player while it was the current one.
  const auto objectives = OfKind(lines, "objective");
  ASSERT_EQ(objectives.size(), 4u);
  EXPECT_EQ(objectives[0]["target"], "");
  EXPECT_EQ(objectives[1]["target"], "Levels/Level 1/Finish 1");
  EXPECT_EQ(objectives[1]["position"], "10.00 0.00 60.00");
  EXPECT_EQ(objectives[2]["target"], "Levels/Level 1/Finish 2");
  EXPECT_EQ(objectives[3]["left"], 0);
  std::vector<json> triggers;
  for (const json& t : OfKind(lines, "mission_trigger"))
    if (t["object"] != "Levels/Level 6/Drop Done") triggers.push_back(t);
  ASSERT_EQ(triggers.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(triggers[i]["by"], "player");
    EXPECT_EQ(triggers[i]["object"], objectives[i + 1]["target"]);
  }
  const std::vector<std::string> sources = testsupport::EventSources(lines, "TaskComplete");
  EXPECT_EQ(sources, (std::vector<std::string>{"Levels/Level 1/Tutorial", "Levels/Level 1/Finish 1",
                                               "Levels/Level 1/Finish 2"}));
}

TEST_F(GameplayPlayWin, AWinThroughTheDebugButtonsIsToldApart) {
  // The shipped level-3 run kills by messages and completes by the debug buttons.
  const auto lines = RunTraced(3, "win_level3.txt");
  ASSERT_EQ(OfKind(lines, "level_end").at(0)["outcome"], "won");
  EXPECT_NE(NotWonByPlay(lines), "");
  for (const json& e : OfKind(lines, "game_event"))
    if (e["event"] == "TaskComplete") {
      EXPECT_EQ(e["source"], "demo");
    }
}

TEST_F(GameplayPlayWin, AFinishPointFiresOnlyWhileItsObjectiveIsTheCurrentOne) {
  const auto lines = RunTraced(1, "finish_out_of_turn_level1.txt", "");
  std::vector<std::string> fired;
  for (const json& t : OfKind(lines, "mission_trigger")) fired.push_back(t["object"]);
  EXPECT_EQ(fired, std::vector<std::string>{"Levels/Level 1/Finish 1"});
  const std::vector<std::string> sources = testsupport::EventSources(lines, "TaskComplete");
  EXPECT_EQ(sources, (std::vector<std::string>{"Levels/Level 1/Tutorial", "Levels/Level 1/Finish 1"}));
  EXPECT_EQ(OfKind(lines, "objective").back()["instruction"], "Reach the bridge");
}

TEST_F(GameplayPlayWin, LevelFourIsWonByClearingTheVillageAndReachingTheExtraction) {
  const auto lines = RunTraced(4, "win_level4_by_play.txt");
  const auto ends = OfKind(lines, "level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "won");
  EXPECT_EQ(ends[0]["kills"], 4);
  EXPECT_EQ(NotWonByPlay(lines), "");
  // The four guards are one group: each body counts, the fourth completes
  // the first objective; the extraction point completes the second.
  const auto counts = OfKind(lines, "wave_count");
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts.back()["count"], 4);
  EXPECT_EQ(counts.back()["total"], 4);
  const std::vector<std::string> sources = testsupport::EventSources(lines, "TaskComplete");
  EXPECT_EQ(sources, (std::vector<std::string>{"Levels/Level 4/Enemies", "Levels/Level 4/Finish 2"}));
  // One of them went with the square's barrel chain, set off by a shot.
  bool chainKill = false;
  for (const json& d : OfKind(lines, "npc_died")) chainKill |= d["cause"] == "explosion";
  EXPECT_TRUE(chainKill);
  EXPECT_GE(OfKind(lines, "explosion").size(), 3u);
}

TEST_F(GameplayPlayWin, LevelFoursExtractionDoesNotCountWhileAGuardIsAlive) {
  // The same run with the rooftop rifleman left alive, ending in the
  // extraction point.
  const auto lines = RunTraced(4, "level4_village_left_uncleared.txt", "");
  EXPECT_TRUE(OfKind(lines, "level_end").empty());
  EXPECT_TRUE(OfKind(lines, "mission_trigger").empty());
  EXPECT_EQ(OfKind(lines, "wave_count").size(), 3u);
  EXPECT_EQ(OfKind(lines, "objective").back()["instruction"], "Clear the village");
}

TEST_F(GameplayPlayWin, LevelFourIsLostWhenTheCountdownRunsOut) {
  const auto lines = RunTraced(4, "lose_level4_by_time.txt");
  const auto ends = OfKind(lines, "level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "lost");
  EXPECT_EQ(ends[0]["reason_name"], "Mission failed !");
  bool byTimer = false;
  for (const json& e : OfKind(lines, "game_event")) byTimer |= e["event"] == "GameLoose" && e["source"] == "timer";
  EXPECT_TRUE(byTimer);
}

std::vector<std::string> TaskSources(const std::vector<json>& lines) {
  return testsupport::EventSources(lines, "TaskComplete");
}

// Level 6 won from a fresh data folder, across the river either way.
struct Crossing {
  const char* script;
  bool swims;
};

class LevelSixWin : public GameplayPlayWin, public testing::WithParamInterface<Crossing> {};

TEST_P(LevelSixWin, ByTheDropTheBunkerAndTheRiver) {
  const auto lines = RunTraced(6, GetParam().script);
  const auto ends = OfKind(lines, "level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "won");
  EXPECT_EQ(ends[0]["panel"], "FinalComplete") << "the last level ends on the final screen";
  EXPECT_EQ(NotWonByPlay(lines), "");
  // The landing under the canopy, the cut-scene's hand-over and the far bank.
  EXPECT_EQ(TaskSources(lines),
            (std::vector<std::string>{"Skydiver", "Levels/Level 6/Cut Scene", "Levels/Level 6/Finish 3"}));
  const auto objectives = OfKind(lines, "objective");
  ASSERT_EQ(objectives.size(), 4u);
  EXPECT_EQ(objectives[0]["instruction"], "Land in the valley");
  EXPECT_EQ(objectives[1]["instruction"], "Find the commander");
  EXPECT_EQ(objectives[2]["instruction"], "Escape by the river");

  // The canopy came out on the tap of its button, and the landing was soft.
  // After the landing the drop's controls are gone from over the player's own.
  std::vector<std::string> tapped;
  for (const json& s : OfKind(lines, "script"))
    if (s["action"] == "tap") tapped.push_back(s["hit"]);
  EXPECT_EQ(tapped, (std::vector<std::string>{"Levels/Level 6/Drop Canvas/Open", "Canvas/HUD/Controls 1/Move Stick"}));
  std::vector<std::string> phases;
  for (const json& p : OfKind(lines, "parachute")) phases.push_back(p["phase"]);
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.back(), "landed");
  EXPECT_NE(std::find(phases.begin(), phases.end(), "open"), phases.end());

  // The inner room's trigger only starts the cut-scene; its hand-over completes the objective.
  std::vector<json> triggers;
  for (const json& t : OfKind(lines, "mission_trigger"))
    if (t["object"] != "Levels/Level 6/Drop Done") triggers.push_back(t);
  ASSERT_EQ(triggers.size(), 2u);
  EXPECT_EQ(triggers[0]["object"], "Levels/Level 6/Finish 2");
  EXPECT_EQ(triggers[0]["by"], "player");
  EXPECT_EQ(triggers[0]["completes"], false);
  EXPECT_EQ(triggers[1]["object"], "Levels/Level 6/Finish 3");
  EXPECT_EQ(triggers[1]["by"], "player");
  std::vector<std::string> steps;
  for (const json& c : OfKind(lines, "cut_scene")) steps.push_back(c["step"]);
  EXPECT_EQ(steps, (std::vector<std::string>{"start", "walk", "waypoint", "cover", "move_on", "goal", "hand_over"}));
  // Dry on the raft, or swum; never burnt, blown up or caught on the wire.
  std::vector<std::string> water;
  for (const json& l : OfKind(lines, "water"))
    if (l["state"] == "enter" || l["state"] == "swim" || l["state"] == "leave") water.push_back(l["state"]);
  if (GetParam().swims) {
    ASSERT_GE(water.size(), 3u);
    EXPECT_EQ(water.front(), "enter");
    EXPECT_EQ(water.back(), "leave") << "out of the water up the slope";
    EXPECT_NE(std::find(water.begin(), water.end(), "swim"), water.end());
  } else {
    EXPECT_TRUE(water.empty());
  }
  EXPECT_TRUE(OfKind(lines, "player_damage").empty());
  EXPECT_TRUE(OfKind(lines, "explosion").empty());
}

INSTANTIATE_TEST_SUITE_P(Crossings, LevelSixWin,
                         testing::Values(Crossing{"win_level6_by_play.txt", false},
                                         Crossing{"win_level6_by_swimming.txt", true}));

TEST_F(GameplayPlayWin, LevelSixIsNotWonWithoutFindingTheCommander) {
  // The winning walk up to the bunker, stopping short of its inner room.
  const auto lines = RunTraced(6, "level6_commander_not_found.txt", "");
  EXPECT_TRUE(OfKind(lines, "level_end").empty());
  EXPECT_TRUE(OfKind(lines, "cut_scene").empty());
  for (const json& t : OfKind(lines, "mission_trigger")) EXPECT_EQ(t["object"], "Levels/Level 6/Drop Done");
  EXPECT_EQ(TaskSources(lines), std::vector<std::string>{"Skydiver"});
  EXPECT_EQ(OfKind(lines, "objective").back()["instruction"], "Find the commander");
}

// Level 6's losses, each reached by play.
struct Loss {
  const char* script;
  const char* by;         // the source of the loss
  const char* lastDrop;   // the drop's last phase
  size_t objectivesDone;
  const char* lastHurtBy;  // what dealt the last hit to the player; empty: none
};

class LevelSixLoss : public GameplayPlayWin, public testing::WithParamInterface<Loss> {};

TEST_P(LevelSixLoss, EndsOnTheFailureScreen) {
  const Loss& c = GetParam();
  const auto lines = RunTraced(6, c.script);
  const auto ends = OfKind(lines, "level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "lost");
  EXPECT_EQ(ends[0]["panel"], "LevelFailed");
  EXPECT_EQ(ends[0]["reason"], 0);
  EXPECT_EQ(NotWonByPlay(lines), "");
  std::vector<std::string> phases;
  for (const json& p : OfKind(lines, "parachute")) phases.push_back(p["phase"]);
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.back(), c.lastDrop);
  // The loss taken (a crash on ground of several colliders raises it again, refused).
  std::vector<std::string> losses;
  for (const json& e : OfKind(lines, "game_event"))
    if (e["event"] == "GameLoose" && !e["refused"].get<bool>()) losses.push_back(e["source"]);
  EXPECT_EQ(losses, std::vector<std::string>{c.by});
  EXPECT_EQ(TaskSources(lines).size(), c.objectivesDone);
  const auto hits = OfKind(lines, "player_damage");
  EXPECT_EQ(hits.empty() ? std::string() : hits.back()["source"].get<std::string>(), c.lastHurtBy);
}

INSTANTIATE_TEST_SUITE_P(
    Losses, LevelSixLoss,
    testing::Values(
        // The open button never tapped: a crash lands nobody in the valley.
        Loss{"lose_level6_parachute_shut.txt", "Skydiver", "crashed", 0, ""},
        // Found the commander, then swam downstream over the weir.
        Loss{"lose_level6_over_the_weir.txt", "Players/Player 1/Player", "landed", 2,
             "Levels/Level 6/River/Weir Drop"}));

TEST_F(GameplayPlayWin, LevelThreeIsLostByEachOfItsLosses) {
  // Each loss the level defines, reached by play: the player shot dead in
  // the open, and the pilot shot in the wreck's doorway. Who raised the loss
  // tells them apart.
  struct Case {
    const char* script;
    const char* lostBy;
    const char* died;  // the NPC whose death the trace shows, empty for none
  };
  for (const Case& c : {Case{"lose_level3_player_dies.txt", "Players/Player 1/Player", ""},
                        Case{"lose_level3_pilot_killed.txt", "Levels/Level 3/Pilot", "Levels/Level 3/Pilot"}}) {
    SCOPED_TRACE(c.script);
    const auto lines = RunTraced(3, c.script);
    const auto ends = OfKind(lines, "level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["outcome"], "lost");
    EXPECT_EQ(ends[0]["reason_name"], "Mission failed !");
    EXPECT_EQ(NotWonByPlay(lines), "");
    const std::vector<std::string> losses = testsupport::EventSources(lines, "GameLoose");
    EXPECT_EQ(losses, std::vector<std::string>{c.lostBy});
    EXPECT_EQ(OfKind(lines, "player_death").size(), std::string(c.died).empty() ? 1u : 0u);
    bool pilotDied = false;
    for (const json& d : OfKind(lines, "npc_died")) pilotDied |= d["object"] == "Levels/Level 3/Pilot";
    EXPECT_EQ(pilotDied, !std::string(c.died).empty());
    // Nothing was found: the pilot never left the wreck with the player.
    EXPECT_EQ(OfKind(lines, "objective").back()["instruction"], "Find the pilot");
  }
}

TEST_F(GameplayPlayWin, LevelThreeIsWonByBringingThePilotToTheHelicopter) {
  const auto lines = RunTraced(3, "win_level3_by_play.txt");
  const auto ends = OfKind(lines, "level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "won");
  EXPECT_EQ(ends[0]["kills"], 6);
  EXPECT_EQ(NotWonByPlay(lines), "");
  // Found at the wreck's door; the pilot then followed, walked into the
  // landing zone himself and called the helicopter in, and its leaving
  // completed the escort.
  const std::vector<std::string> sources = testsupport::EventSources(lines, "TaskComplete");
  EXPECT_EQ(sources, (std::vector<std::string>{"Levels/Level 3/Finish 1", "Levels/Level 3/Finish 2"}));
  std::vector<std::string> fired;
  for (const json& t : OfKind(lines, "mission_trigger"))
    fired.push_back(t["object"].get<std::string>() + " by " + t["by"].get<std::string>());
  EXPECT_EQ(fired, (std::vector<std::string>{"Levels/Level 3/Finish 1 by player", "Levels/Level 3/Finish 2 by tag",
                                             "Levels/Level 3/Finish 2 by watch"}));
  testsupport::ExpectInOrder(lines,
                             {"npc_order", "enemy_released", "heli door", "game_event TaskComplete", "level_end won"});
  std::vector<std::string> heli;
  for (const json& h : OfKind(lines, "heli")) heli.push_back(h["op"]);
  EXPECT_EQ(heli, (std::vector<std::string>{"door", "rope", "shown", "shown", "resumed", "gone"}));
  bool pilotDied = false;
  for (const json& d : OfKind(lines, "npc_died")) pilotDied |= d["object"] == "Levels/Level 3/Pilot";
  EXPECT_FALSE(pilotDied);
}

TEST_F(GameplayPlayWin, LevelThreesHelicopterWaitsForThePilotInTheLandingZone) {
  // The same run, its last walk stopping short of the clearing: the pilot
  // follows the player but never enters the landing zone.
  const auto lines = RunTraced(3, "level3_pilot_short_of_the_zone.txt", "");
  EXPECT_TRUE(OfKind(lines, "level_end").empty());
  EXPECT_TRUE(OfKind(lines, "heli").empty());
  EXPECT_EQ(OfKind(lines, "mission_trigger").size(), 1u) << "only the wreck's door";
  EXPECT_EQ(OfKind(lines, "objective").back()["instruction"], "Escort the pilot to the helicopter");
}

TEST_F(GameplayPlayWin, LevelThreesSupplyCrateGivesUpItsHealthKitOnlyOnceBroken) {
  // From the spawn: turn onto the camp's supply crate, (two pistol shots,)
  // and walk into it. The kit lies inside: it is reached only through the
  // broken crate.
  const std::string turnOntoCrate =
      "at 0.5 axis Joystick Look X 0.5\nat 2.2667 axis Joystick Look X 0\n"
      "at 2.5667 axis Joystick Look Y -0.5\nat 3.2667 axis Joystick Look Y 0\n";
  const std::string shots =
      "at 3.7667 press Fire\nat 3.8667 release Fire\n"
      "at 4.0667 press Fire\nat 4.1667 release Fire\n";
  const std::string walkIn = "at 4.8667 axis Joystick Move Y 1\nat 6.8667 axis Joystick Move Y 0\nat 7.9 quit\n";
  struct Case {
    bool shoot;
    size_t broken, taken;
  };
  for (const Case& c : {Case{true, 1, 1}, Case{false, 0, 0}}) {
    SCOPED_TRACE(c.shoot ? "shot first" : "walked into it whole");
    const std::filesystem::path script = dataDir / "crate.txt";
    std::ofstream(script) << turnOntoCrate << (c.shoot ? shots : "") << walkIn;
    app::RunOptions o = Options(3, "");
    o.script = script.string();
    o.trace = (dataDir / "crate.jsonl").string();
    ASSERT_EQ(Run(o), app::kExitOk);
    const auto lines = testsupport::ReadTrace(o.trace);
    const auto broken = OfKind(lines, "broken");
    EXPECT_EQ(broken.size(), c.broken);
    size_t taken = 0;
    for (const json& p : OfKind(lines, "pickup"))
      taken += p["object"] == "Levels/Level 3/Pickups/Health Kit" && p["outcome"] == "taken";
    EXPECT_EQ(taken, c.taken);
  }
}

}  // namespace
