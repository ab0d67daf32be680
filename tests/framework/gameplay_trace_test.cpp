// Runs of the real "GamePlay" scene checked through their trace alone: a win
// of level 3, a loss of level 2 by the countdown, the same run twice, and a
// run that ends itself at the level's end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/nav_cache.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "gameplay_run.h"
#include "support/trace_reader.h"

using nlohmann::json;
using testsupport::ExpectInOrder;
using testsupport::OfKind;

namespace {

// Runs the scene from a script and judges the run by its trace file, which is read only after the
// run has ended.
class GameplayTrace : public frameworktest::GameplayRun {
 protected:
  std::vector<json> RunTraced(int level, const std::string& script, const std::string& stopOn = "") {
    app::RunOptions o = Options(level, script);
    o.trace = (dataDir / "trace.jsonl").string();
    o.stopOn = stopOn;
    // This has to be EXPECT, because ASSERT cannot be used in a function that returns a value. A
    // failed run therefore still goes on to read the trace.
    EXPECT_EQ(Run(o), app::kExitOk);
    return testsupport::ReadTrace(o.trace);
  }
};

TEST_F(GameplayTrace, AWonLevelShowsItsObjectivesKillsAndCoinsPaid) {
  // Progress so far: level 3 unlocked, 100 coins.
  game::SaveData::Instance = std::make_unique<game::SaveData>();
  game::SaveData::Instance->Level = 3;
  game::SaveData::Instance->Coins = 100;
  // Written to disk before the run, since the run begins by resetting the process state and only
  // the file carries the progress over.
  game::Zorn_SaveLoad::SaveProgress();

  const auto lines = RunTraced(3, "win_level3.txt");
  // Checks order only; other lines may stand in between. The objective appears three times: once
  // at the start and once after each completed task.
  ExpectInOrder(lines, {"scene GamePlay", "save load", "level_start", "objective", "analytics EventStart",
                        "game_event TaskComplete", "objective", "game_event TaskComplete", "objective",
                        "game_event PauseTimer", "save write", "coins", "save write", "analytics EventEnd",
                        "level_end won", "time_scale", "ad ShowInterstitial", "script click", "scene LevelSelection",
                        "script quit"});
  EXPECT_TRUE(OfKind(lines, "timer").empty()) << "level 3 has no countdown";
  EXPECT_EQ(OfKind(lines, "save")[0]["outcome"], "loaded");
  // Won level 3: the next-level action asked the level selection for the
  // reward box, and it opened.
  ExpectInOrder(lines, {"level_end won", "scene LevelSelection", "screen LevelSelection", "screen_panel Canvas/Reward Box"});
  const auto panels = OfKind(lines, "screen_panel");
  // One line in all, so the reward box opened once and no other panel opened or closed.
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0]["open"], true);

  const auto start = OfKind(lines, "level_start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["level"], 3);
  EXPECT_EQ(start[0]["character"], 1);
  EXPECT_EQ(start[0]["objectives"], 2);

  const auto objectives = OfKind(lines, "objective");
  ASSERT_EQ(objectives.size(), 3u);
  // Done and left always add up to the level's two objectives: 0 and 2, then 1 and 1, then 2 and
  // 0.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(objectives[static_cast<size_t>(i)]["done"], i);
    EXPECT_EQ(objectives[static_cast<size_t>(i)]["left"], 2 - i);
  }
  EXPECT_EQ(objectives[0]["instruction"], "Find the pilot");
  EXPECT_EQ(objectives[1]["instruction"], "Escort the pilot to the helicopter");
  EXPECT_EQ(objectives[2]["instruction"], "");

  // Six kills, two of them head shots: 4 x 50 + 2 x (50 + 80) coins, once.
  const auto coins = OfKind(lines, "coins");
  // A single line shows that the reward was paid once: 100 + 460 = 560.
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0]["old"], 100);
  EXPECT_EQ(coins[0]["new"], 560);
  EXPECT_EQ(coins[0]["cause"], "level_reward");
  const auto end = OfKind(lines, "level_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["level"], 3);
  // A win carries -1, because 0 is already a real loss reason.
  EXPECT_EQ(end[0]["reason"], -1);
  EXPECT_EQ(end[0]["kills"], 6);
  EXPECT_EQ(end[0]["head_shots"], 2);
  EXPECT_EQ(end[0]["coins_paid"], 460);
  EXPECT_EQ(end[0]["panel"], "LevelComplete");
  // The win screen follows the last objective after the 3 s win delay.
  EXPECT_EQ(end[0]["t"].get<double>() - objectives[2]["t"].get<double>(), 3.0);

  // The path is given without the data folder, whose name changes from test to test.
  for (const auto& s : OfKind(lines, "save")) EXPECT_EQ(s["path"], "SavedGame.json");
  for (const auto& l : OfKind(lines, "log")) EXPECT_EQ(l["level"], "info") << l["text"];
}

TEST_F(GameplayTrace, ALevelLostByTheCountdownShowsEverySecondAndTheReason) {
  const auto lines = RunTraced(2, "lose_level2_by_time.txt");
  ExpectInOrder(lines, {"scene GamePlay", "save load", "level_start", "objective", "timer",
                        "game_event TaskComplete", "objective", "ad ShowInterstitial", "time_scale", "time_scale",
                        "timer", "game_event GameLoose", "game_event PauseTimer", "analytics EventEnd",
                        "level_end lost", "time_scale", "ad ShowInterstitial", "script quit"});
  // No save was written before this run, unlike in the test of the won level.
  EXPECT_EQ(OfKind(lines, "save")[0]["outcome"], "new_game");
  EXPECT_EQ(OfKind(lines, "level_start")[0]["time_limit"], 90);

  // 1 min 30 s: every second from 89 down to 0 shown once; none while the
  // game was paused from 10 s to 20 s.
  const auto timer = OfKind(lines, "timer");
  // Entry 0 shows 89 and entry 89 shows 0, which makes 90 ticks without a gap or a repeat.
  ASSERT_EQ(timer.size(), 90u);
  for (size_t i = 0; i < timer.size(); ++i) {
    EXPECT_EQ(timer[i]["left"], 89 - static_cast<int>(i));
    const double t = timer[i]["t"].get<double>();
    // Both bounds are strict, so a tick exactly at 10 s or at 20 s is accepted.
    EXPECT_FALSE(t > 10.0 && t < 20.0) << "a tick at " << t << " s during the pause";
  }
  EXPECT_EQ(timer.front()["text"], "01:29");
  EXPECT_EQ(timer.back()["text"], "00:00");

  const auto loose = OfKind(lines, "game_event");
  // Points into the loose vector, which has to stay alive and unchanged while the pointer is in
  // use.
  const json* lost = nullptr;
  for (const auto& e : loose)
    if (e["event"] == "GameLoose") lost = &e;
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ((*lost)["reason"], 0);
  EXPECT_EQ((*lost)["reason_name"], "Mission failed !");
  EXPECT_EQ((*lost)["refused"], false);
  // The loss is raised in the very frame that shows 00:00, not one tick later.
  EXPECT_EQ((*lost)["frame"], timer.back()["frame"]);

  const auto end = OfKind(lines, "level_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["outcome"], "lost");
  EXPECT_EQ(end[0]["reason"], 0);
  EXPECT_EQ(end[0]["reason_name"], "Mission failed !");
  EXPECT_EQ(end[0]["kills"], 1);
  EXPECT_EQ(end[0]["coins_paid"], 0);
  EXPECT_EQ(end[0]["panel"], "LevelFailed");
  // The failure screen comes 2 s (the loss delay) after the loss.
  EXPECT_EQ(end[0]["frame"].get<int>() - (*lost)["frame"].get<int>(), 120);
  // The one kill of this run earns nothing, because coins are paid only for a win.
  EXPECT_TRUE(OfKind(lines, "coins").empty());

  // Pausing and the end of the failure sequence both showed an interstitial.
  int shown = 0;
  // Only requests that ended in a shown ad are counted, not every request.
  for (const auto& a : OfKind(lines, "ad"))
    if (a["op"] == "ShowInterstitial" && a["result"] == "shown") ++shown;
  EXPECT_EQ(shown, 2);
}

TEST_F(GameplayTrace, TheSameRunTwiceWritesTheSameTraceByteForByte) {
  struct Case {
    int level;
    const char* script;
  };
  for (const Case& c : {Case{3, "win_level3.txt"}, Case{2, "lose_level2_by_time.txt"}}) {
    // Both runs use the same options and the same trace path, so each text has to be read before
    // the next run replaces the file.
    app::RunOptions o = Options(c.level, c.script);
    o.trace = (dataDir / "trace.jsonl").string();
    std::string traces[2];
    for (std::string& text : traces) {
      // Each run as on a fresh install: no save, no cached navigation mesh.
      std::filesystem::remove(SavePath());
      std::filesystem::remove_all(dataDir / "navmesh");
      // The folder on disk and the cache held in the process both have to be emptied. A mesh left
      // from the first run could let the second take another path and write other lines.
      engine::NavMeshCache::ForgetAll();
      ASSERT_EQ(Run(o), app::kExitOk);
      text = frameworktest::ReadText(o.trace);
    }
    // Two empty traces would also be equal, so the run has to have written a fair number of lines.
    EXPECT_GT(testsupport::ParseTrace(traces[0]).size(), 30u) << c.script;
    // Compared inside EXPECT_TRUE so that a failure prints this short message and not two whole
    // traces.
    EXPECT_TRUE(traces[0] == traces[1]) << "the two traces of " << c.script << " differ";
  }
}

TEST_F(GameplayTrace, StopOnEndsTheRunAtTheEndOfTheFrameThatFirstWroteTheKind) {
  const auto lines = RunTraced(2, "lose_level2_by_time.txt", "level_end");
  ASSERT_FALSE(lines.empty());
  // The size stands for "not found", which the ASSERT after the loop rejects. The loop stops at
  // the first match, as the run is meant to do.
  size_t end = lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i]["kind"] == "level_end") {
      end = i;
      break;
    }
  ASSERT_LT(end, lines.size());
  EXPECT_EQ(lines[end]["outcome"], "lost");
  // Nothing but the same frame's lines and the closing log line after it:
  // the freeze 2 s later never came.
  for (size_t i = end; i < lines.size(); ++i) EXPECT_EQ(lines[i]["frame"], lines[end]["frame"]) << lines[i].dump();
  EXPECT_EQ(lines.back()["kind"], "log");
  // The frame count in the closing line equals the frame of the level_end line, so no further
  // frame was played.
  EXPECT_EQ(lines.back()["text"], "Run ended after " + std::to_string(lines[end]["frame"].get<int>()) +
                                      " frames in scene \"GamePlay\"");
  // The script's own quit comes later than the level's end and is never reached.
  EXPECT_NE(OfKind(lines, "script").back()["action"], "quit");
}

TEST_F(GameplayTrace, APlayerKilledInTheLevelLosesItOnceWithReasonZeroAndTheFailurePanel) {
  const auto lines = RunTraced(2, "lose_level2_player_dies.txt");
  ExpectInOrder(lines, {"level_start", "player_damage", "player_damage", "player_death", "game_event GameLoose",
                        "level_end lost"});
  const auto hits = OfKind(lines, "player_damage");
  ASSERT_EQ(hits.size(), 2u) << "the hit after death is ignored";
  // Anything below 1 hit point counts as dead, so what is left need not be exactly 0.
  EXPECT_LT(hits[1]["left"].get<float>(), 1);
  EXPECT_EQ(OfKind(lines, "player_death").size(), 1u);
  std::vector<json> losses;
  // Gathers refused losses too, so a single entry shows that the death raised the event once and
  // not that a repeat was turned away.
  for (const json& e : OfKind(lines, "game_event"))
    if (e["event"] == "GameLoose") losses.push_back(e);
  ASSERT_EQ(losses.size(), 1u);
  EXPECT_EQ(losses[0]["reason"], 0);
  EXPECT_EQ(losses[0]["refused"], false);
  const auto end = OfKind(lines, "level_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["outcome"], "lost");
  EXPECT_EQ(end[0]["reason"], 0);
  EXPECT_EQ(end[0]["panel"], "LevelFailed");
}

}  // namespace
