// The player bot on levels 1 to 6: it acknowledges the briefing by tapping,
// finds, aims at and shoots the hostiles it sees, and does what each
// objective asks, through the input names alone; its recording, played back
// without it, is the same run. The recordings of its wins are committed
// (tests/fixtures/gameplay_runs/bot_levelN.txt, made with
//   zorn --headless --bot --scene GamePlay --level N --stop-on level_end
//        --data-dir NEW --record-script FILE)
// and still win; without their inputs up to the first objective they do not.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/runner.h"
#include "engine/core/process_state.h"
#include "engine/services/application.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace {

using Json = nlohmann::json;

std::string TextOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct LevelRun {
  app::RunOptions options;
  int status = -1;
  std::vector<Json> lines;
};

// A level from a new game, for `seconds` or until its end panel shows.
LevelRun PlayLevel(int level, bool bot, double fps, const std::string& script = "", const std::string& record = "",
                   double seconds = 20) {
  LevelRun r;
  app::RunOptions& o = r.options;
  o.headless = true;
  // Level 0: a first launch, from the consent screen.
  o.scene = level > 0 ? "GamePlay" : "";
  o.level = level;
  o.fps = fps;
  o.seconds = seconds;
  o.stopOn = level > 0 ? "level_end" : "";
  o.bot = bot;
  o.script = script;
  o.recordScript = record;
  o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
  o.dataDir = testsupport::UniqueTempPath("zorn-bot-data");
  static int runs = 0;
  o.trace = testsupport::UniqueTempPath("zorn-bot-trace-" + std::to_string(++runs) + ".jsonl");
  engine::ResetProcessState();
  std::filesystem::remove_all(o.dataDir);
  r.status = app::RunHeadless(o);
  r.lines = testsupport::ReadTrace(o.trace);
  engine::Application::SetAssetsPath("assets");
  return r;
}

LevelRun PlayLevelOne(bool bot, double fps, const std::string& script = "", const std::string& record = "",
                      double seconds = 20) {
  return PlayLevel(1, bot, fps, script, record, seconds);
}

int Count(const std::vector<Json>& lines, const char* kind, const char* field = nullptr, const char* value = nullptr) {
  int n = 0;
  for (const Json& l : lines)
    if (l.value("kind", "") == kind && (!field || l.value(field, "") == value)) ++n;
  return n;
}

// The run's trace, its data folder's name (the log names it) made the same for every run.
std::string SameFolder(const LevelRun& run) {
  std::string s = TextOf(run.options.trace);
  const std::string& dir = run.options.dataDir;
  for (size_t at = s.find(dir); at != std::string::npos; at = s.find(dir, at)) s.replace(at, dir.size(), "DATA");
  return s;
}

}  // namespace

TEST(PlayerBot, ReadsTheBriefingAndShootsBothHostilesAtAnyFrameRate) {
  for (double fps : {60.0, 30.0, 144.0}) {
    SCOPED_TRACE(fps);
    const LevelRun run = PlayLevelOne(true, fps);
    ASSERT_EQ(run.status, app::kExitOk);
    // The three messages were each acknowledged with a tap on the button shown.
    const auto tutorial = testsupport::OfKind(run.lines, "screen_tutorial");
    ASSERT_EQ(tutorial.size(), 3u);
    EXPECT_EQ(tutorial.back()["step"], 3);
    const auto objectives = testsupport::OfKind(run.lines, "objective");
    ASSERT_GE(objectives.size(), 2u);
    EXPECT_EQ(objectives[1]["instruction"], "Reach the checkpoint");
    // Both soldiers fell to the player's own fire.
    EXPECT_EQ(Count(run.lines, "npc_died", "cause", "player"), 2);
    EXPECT_GE(Count(run.lines, "weapon_reload", "op", "end"), 1);
    // Only the input names and taps: no message, no button pressed by its path, no GUI call.
    std::set<std::string> actions, names;
    for (const Json& l : testsupport::OfKind(run.lines, "script")) {
      actions.insert(l["action"].get<std::string>());
      if (l["action"] != "tap") {
        names.insert(l["name"].get<std::string>());
      } else {
        EXPECT_EQ(l["hit"].get<std::string>().rfind("Levels/Level 1/Tutorial/Message ", 0), 0u) << l.dump();
      }
    }
    for (const std::string& a : actions) EXPECT_TRUE(a == "axis" || a == "press" || a == "release" || a == "tap") << a;
    for (const std::string& n : names)
      EXPECT_TRUE(n == "Mouse X" || n == "Mouse Y" || n == "Joystick Move X" || n == "Joystick Move Y" || n == "Fire" ||
                  n == "Reload")
          << n;
  }
}

TEST(PlayerBot, WithoutTheBotNothingHappens) {
  const LevelRun run = PlayLevelOne(false, 60);
  ASSERT_EQ(run.status, app::kExitOk);
  EXPECT_EQ(Count(run.lines, "screen_tutorial"), 0);
  EXPECT_EQ(Count(run.lines, "npc_died"), 0);
  EXPECT_EQ(Count(run.lines, "weapon_shot"), 0);
}

TEST(PlayerBot, ItsRecordingPlayedWithoutItIsTheSameRun) {
  const std::string recording = testsupport::UniqueTempPath("zorn-bot-recording.txt");
  const LevelRun played = PlayLevelOne(true, 60, "", recording);
  ASSERT_EQ(played.status, app::kExitOk);
  ASSERT_EQ(Count(played.lines, "npc_died"), 2);
  const LevelRun replayed = PlayLevelOne(false, 60, recording);
  ASSERT_EQ(replayed.status, app::kExitOk);
  EXPECT_EQ(SameFolder(played), SameFolder(replayed));

  // With its taps (its play for the first objective) taken out, the briefing
  // is never acknowledged: the level stays at its first objective.
  std::istringstream in(TextOf(recording));
  std::string text, line;
  int taps = 0;
  while (std::getline(in, line)) {
    if (line.find(" tap ") != std::string::npos) ++taps;
    else text += line + "\n";
  }
  ASSERT_EQ(taps, 3);
  const std::string cut = testsupport::UniqueTempPath("zorn-bot-recording-cut.txt");
  std::ofstream(cut) << text;
  const LevelRun without = PlayLevelOne(false, 60, cut);
  EXPECT_EQ(Count(without.lines, "screen_tutorial"), 0);
  EXPECT_EQ(Count(without.lines, "objective"), 1);
  EXPECT_EQ(Count(without.lines, "game_event", "event", "TaskComplete"), 0);
}

struct LevelWin {
  int level;
  int kills;
  std::vector<std::string> sources;  // of each objective's completion, in order
  double hitShare;  // of its shots at least this many strike a soldier (level 2's radio takes some)
  double seconds = 120;  // the run's length at most
};

const LevelWin kWins[] = {
    {1, 2, {"Levels/Level 1/Tutorial", "Levels/Level 1/Finish 1", "Levels/Level 1/Finish 2"}, 0.5},
    {2, 3, {"Levels/Level 2/Finish 1", "Levels/Level 2/Radio Watch"}, 0.5},
    {3, 6, {"Levels/Level 3/Finish 1", "Levels/Level 3/Finish 2"}, 0.5},
    {4, 4, {"Levels/Level 4/Enemies", "Levels/Level 4/Finish 2"}, 0.6},
    // Held until the helicopter hovers over the hill at 140 s.
    {5, 5, {"Levels/Level 5/Hold/Landing Zone"}, 0.5, 200},
    // Down by the canopy, through the trenches and the bunker's doors, then
    // across the river (the wire and the bunker's walls take some shots).
    {6, 5, {"Skydiver", "Levels/Level 6/Cut Scene", "Levels/Level 6/Finish 3"}, 0.35, 200},
};

std::vector<std::string> ObjectiveSources(const std::vector<Json>& lines) {
  std::vector<std::string> done;
  for (const Json& l : testsupport::OfKind(lines, "game_event"))
    if (l["event"] == "TaskComplete") done.push_back(l["source"].get<std::string>());
  return done;
}

// Each objective was done by a mission object of the level, never by a
// debug button or a message; only a player's inputs went in.
void ExpectWonByPlay(const std::vector<Json>& lines, const LevelWin& win) {
  const auto ends = testsupport::OfKind(lines, "level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "won");
  EXPECT_EQ(ends[0]["kills"], win.kills);
  EXPECT_EQ(ObjectiveSources(lines), win.sources);
  for (const Json& l : testsupport::OfKind(lines, "script")) {
    const std::string action = l["action"].get<std::string>();
    EXPECT_TRUE(action == "axis" || action == "press" || action == "release" || action == "tap") << l.dump();
    EXPECT_EQ(l.value("hit", "").find("Debug"), std::string::npos) << l.dump();
  }
}

TEST(PlayerBot, WinsItsLevelsByPlayAndItsRecordingsWinWithoutIt) {
  for (const LevelWin& win : kWins) {
    for (double fps : {60.0, 30.0, 144.0}) {
      SCOPED_TRACE(win.level);
      SCOPED_TRACE(fps);
      const std::string recording = testsupport::UniqueTempPath("zorn-bot-win-recording.txt");
      const LevelRun played = PlayLevel(win.level, true, fps, "", recording, win.seconds);
      ASSERT_EQ(played.status, app::kExitOk);
      ExpectWonByPlay(played.lines, win);
      // The sights settle on the body before each shot: few go to the ground.
      const int shots = Count(played.lines, "weapon_shot");
      ASSERT_GT(shots, 0);
      EXPECT_GE(Count(played.lines, "npc_damaged"), win.hitShare * shots) << shots << " shots";
      const LevelRun replayed = PlayLevel(win.level, false, fps, recording, "", win.seconds);
      ASSERT_EQ(replayed.status, app::kExitOk);
      EXPECT_EQ(SameFolder(played), SameFolder(replayed));
    }
  }
}

TEST(PlayerBot, LevelTwoIsWonWithTimeToSpareAndPaysItsKills) {
  testing::internal::CaptureStdout();
  const LevelRun run = PlayLevel(2, true, 60, "", "", 120);
  const std::string told = testing::internal::GetCapturedStdout();
  const auto start = testsupport::OfKind(run.lines, "level_start");
  const auto ends = testsupport::OfKind(run.lines, "level_end");
  ASSERT_EQ(start.size(), 1u);
  ASSERT_EQ(ends.size(), 1u);
  ASSERT_EQ(ends[0]["outcome"], "won");
  double lastDone = 0;
  for (const Json& l : testsupport::OfKind(run.lines, "game_event"))
    if (l["event"] == "TaskComplete") lastDone = l["t"].get<double>();
  const double limit = start[0]["time_limit"].get<double>();
  ASSERT_GT(limit, 0);
  const double left = limit - (lastDone - start[0]["t"].get<double>());
  EXPECT_GE(left, 20.0);
  // Kills and head shots pay; the time bracket that matched is only logged.
  EXPECT_EQ(ends[0]["coins_paid"], ends[0]["kills"].get<int>() * 50 + ends[0]["head_shots"].get<int>() * 80);
  const char* bracket = left >= limit / 2 ? "Reward # 0-> 200 Coins" : "Reward # 0-> 50 Coins";
  int logged = 0;
  for (const Json& l : testsupport::OfKind(run.lines, "log")) logged += l["text"] == bracket;
  EXPECT_EQ(logged, 1) << bracket;
  // What the run tells a person at its end.
  EXPECT_NE(told.find("Level 2: won after "), std::string::npos) << told;
  EXPECT_NE(told.find("; objectives 2 of 2 done, 3 kills, "), std::string::npos) << told;
  EXPECT_NE(told.find("The bot played 1 level and won 1.\n"), std::string::npos) << told;
}

TEST(PlayerBot, ItsCommittedWinsStillWinAndWithoutTheirFirstObjectiveDoNot) {
  for (const LevelWin& win : kWins) {
    SCOPED_TRACE(win.level);
    const std::string fixture =
        std::string(ZORN_SOURCE_DIR) + "/tests/fixtures/gameplay_runs/bot_level" + std::to_string(win.level) + ".txt";
    const LevelRun replayed = PlayLevel(win.level, false, 60, fixture, "", win.seconds);
    ASSERT_EQ(replayed.status, app::kExitOk);
    ExpectWonByPlay(replayed.lines, win);
    const LevelRun again = PlayLevel(win.level, false, 60, fixture, "", win.seconds);
    EXPECT_EQ(SameFolder(replayed), SameFolder(again));

    // Every input up to the first objective's completion taken out.
    double first = -1;
    for (const Json& l : testsupport::OfKind(replayed.lines, "game_event"))
      if (l["event"] == "TaskComplete" && first < 0) first = l["t"].get<double>();
    ASSERT_GT(first, 0);
    std::istringstream in(TextOf(fixture));
    std::string text, line;
    int cut = 0;
    while (std::getline(in, line)) {
      double at = 0;
      if (std::sscanf(line.c_str(), "at %lf", &at) == 1 && at <= first) {
        ++cut;
        continue;
      }
      text += line + "\n";
    }
    ASSERT_GT(cut, 0);
    const std::string without = testsupport::UniqueTempPath("zorn-bot-without-first.txt");
    std::ofstream(without) << text;
    const LevelRun lost = PlayLevel(win.level, false, 60, without, "", win.seconds);
    ASSERT_EQ(lost.status, app::kExitOk);
    EXPECT_TRUE(ObjectiveSources(lost.lines).empty());
    for (const Json& e : testsupport::OfKind(lost.lines, "level_end")) EXPECT_NE(e["outcome"], "won");
  }
}

TEST(PlayerBot, PlaysAFirstLaunchFromTheConsentScreenThroughTheMenusAndOnFromLevelToLevel) {
  const std::string recording = testsupport::UniqueTempPath("zorn-bot-campaign.txt");
  const LevelRun played = PlayLevel(0, true, 60, "", recording, 170);
  ASSERT_EQ(played.status, app::kExitOk);
  testsupport::ExpectInOrder(played.lines, {"scene Consent", "scene SplashScreen", "scene MainMenu",
                                            "scene LevelSelection", "scene PlayerSelection",
                                            "scene CharacterSelection", "scene GamePlay", "scene LevelSelection",
                                            "scene GamePlay", "scene LevelSelection", "scene GamePlay"});
  std::vector<int> won, started;
  for (const Json& e : testsupport::OfKind(played.lines, "level_end"))
    if (e["outcome"] == "won") won.push_back(e["level"].get<int>());
  for (const Json& e : testsupport::OfKind(played.lines, "level_start")) started.push_back(e["level"].get<int>());
  EXPECT_EQ(won, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 4}));
  // The way in and on was the screens' own buttons, tapped where they show.
  std::set<std::string> tapped;
  for (const Json& l : testsupport::OfKind(played.lines, "script")) {
    const std::string action = l["action"].get<std::string>();
    EXPECT_TRUE(action == "axis" || action == "press" || action == "release" || action == "tap") << l.dump();
    if (action == "tap") tapped.insert(l["hit"].get<std::string>());
  }
  for (const char* button : {"Canvas/Dialog/Yes", "Canvas/Play", "Canvas/Levels/1", "Canvas/Levels/2", "Canvas/Levels/3",
                             "Canvas/LevelComplete/Next"})
    EXPECT_TRUE(tapped.count(button)) << button;
  for (const std::string& b : tapped) EXPECT_EQ(b.find("Debug"), std::string::npos) << b;
  // What the wins paid was saved with the unlocked level.
  const Json save = Json::parse(TextOf(played.options.dataDir + "/SavedGame.json"));
  EXPECT_EQ(save["Level"], 4);
  int paid = 0;
  for (const Json& e : testsupport::OfKind(played.lines, "level_end")) paid += e["coins_paid"].get<int>();
  EXPECT_GT(paid, 0);
  EXPECT_EQ(save["Coins"], paid);

  const LevelRun replayed = PlayLevel(0, false, 60, recording, "", 170);
  EXPECT_EQ(SameFolder(played), SameFolder(replayed));
}

TEST(PlayerBot, HurtItMakesForTheHealthKitBeforeGoingOn) {
  struct Case {
    float damage;
    bool heals;
  };
  for (const Case& c : {Case{0, false}, Case{50, false}, Case{70, true}}) {
    SCOPED_TRACE(c.damage);
    // The test's own set-up: the player hurt as the briefing ends.
    const std::string script = testsupport::UniqueTempPath("zorn-bot-hurt.txt");
    std::ofstream(script) << "at 2.0 send \"Players/Player 1/Player\" ApplyDamage " << c.damage << "\n";
    const LevelRun run = PlayLevel(1, true, 60, script, "", 120);
    ASSERT_EQ(run.status, app::kExitOk);
    double healed = -1, checkpoint = -1;
    float hitPoints = 100, whenHealed = 100;
    for (const Json& l : run.lines) {
      if (l["kind"] == "player_damage") hitPoints = l["left"].get<float>();
      if (l["kind"] == "pickup" && l["item"] == "health" && healed < 0) {
        healed = l["t"].get<double>();
        whenHealed = hitPoints;
      }
      if (l["kind"] == "game_event" && l.value("source", "") == "Levels/Level 1/Finish 1") checkpoint = l["t"].get<double>();
    }
    // Above the line it goes on; a kit is only ever made for below it (a
    // later hit may bring it there).
    if (c.heals) {
      EXPECT_GE(healed, 0);
    } else if (healed >= 0) {
      EXPECT_LT(whenHealed, 40.0f);
      EXPECT_GT(healed, 2.5);
    }
    if (c.heals) {
      EXPECT_LT(healed, checkpoint);
    }
    const auto ends = testsupport::OfKind(run.lines, "level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["outcome"], "won");
  }
}

TEST(PlayerBot, HurtAndHitItTakesCoverAndComesOutOnlyAfterAQuietSpell) {
  struct Case {
    float damage;
    bool coversAtOnce;  // the hit leaves it below the cover line
  };
  for (const Case& c : {Case{0, false}, Case{30, false}, Case{50, true}}) {
    SCOPED_TRACE(c.damage);
    // The test's own set-up: a hit as the first soldier comes in sight.
    const std::string script = testsupport::UniqueTempPath("zorn-bot-cover.txt");
    std::ofstream(script) << "at 2.0 send \"Players/Player 1/Player\" ApplyDamage " << c.damage << "\n";
    const LevelRun run = PlayLevel(1, true, 60, script, "", 120);
    ASSERT_EQ(run.status, app::kExitOk);
    int takes = 0, hitsBelow = 0;
    double lastHit = -1, firstTake = -1;
    bool in = false;
    for (const Json& l : run.lines) {
      if (l["kind"] == "player_damage" && l["amount"].get<double>() > 0) {
        lastHit = l["t"].get<double>();
        if (l["left"].get<double>() < 60) ++hitsBelow;
      }
      if (l["kind"] != "bot_cover") continue;
      if (l["op"] == "take") {
        EXPECT_FALSE(in) << l.dump();
        EXPECT_LT(l["hit_points"].get<double>(), 60);
        EXPECT_LT(l["t"].get<double>() - lastHit, 0.5 + 1e-6) << l.dump();
        if (firstTake < 0) firstTake = l["t"].get<double>();
        ++takes;
        in = true;
      } else {
        EXPECT_TRUE(in) << l.dump();
        // Out only once no hit has come for a while, whatever went in and out of sight.
        EXPECT_GE(l["t"].get<double>() - lastHit, 2.5 - 1e-6) << l.dump();
        in = false;
      }
    }
    EXPECT_EQ(firstTake >= 0 && firstTake < 2.1, c.coversAtOnce) << firstTake;
    // Never more often than it was hit below the line: the stance does not flip.
    EXPECT_LE(takes, hitsBelow);
    const auto ends = testsupport::OfKind(run.lines, "level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["outcome"], "won");
  }
}
