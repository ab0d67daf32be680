// The player bot on level 1: it acknowledges the briefing by tapping, and
// finds, aims at and shoots the hostiles it sees, through the input names
// alone; its recording, played back without it, is the same run.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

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

struct LevelOneRun {
  app::RunOptions options;
  int status = -1;
  std::vector<Json> lines;
};

// Level 1 from a new game, for `seconds` or until its end panel shows.
LevelOneRun PlayLevelOne(bool bot, double fps, const std::string& script = "", const std::string& record = "",
                         double seconds = 20) {
  LevelOneRun r;
  app::RunOptions& o = r.options;
  o.headless = true;
  o.scene = "GamePlay";
  o.level = 1;
  o.fps = fps;
  o.seconds = seconds;
  o.stopOn = "level_end";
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

int Count(const std::vector<Json>& lines, const char* kind, const char* field = nullptr, const char* value = nullptr) {
  int n = 0;
  for (const Json& l : lines)
    if (l.value("kind", "") == kind && (!field || l.value(field, "") == value)) ++n;
  return n;
}

// The run's trace, its data folder's name (the log names it) made the same for every run.
std::string SameFolder(const LevelOneRun& run) {
  std::string s = TextOf(run.options.trace);
  const std::string& dir = run.options.dataDir;
  for (size_t at = s.find(dir); at != std::string::npos; at = s.find(dir, at)) s.replace(at, dir.size(), "DATA");
  return s;
}

}  // namespace

TEST(PlayerBot, ReadsTheBriefingAndShootsBothHostilesAtAnyFrameRate) {
  for (double fps : {60.0, 30.0, 144.0}) {
    SCOPED_TRACE(fps);
    const LevelOneRun run = PlayLevelOne(true, fps);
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
  const LevelOneRun run = PlayLevelOne(false, 60);
  ASSERT_EQ(run.status, app::kExitOk);
  EXPECT_EQ(Count(run.lines, "screen_tutorial"), 0);
  EXPECT_EQ(Count(run.lines, "npc_died"), 0);
  EXPECT_EQ(Count(run.lines, "weapon_shot"), 0);
}

TEST(PlayerBot, ItsRecordingPlayedWithoutItIsTheSameRun) {
  const std::string recording = testsupport::UniqueTempPath("zorn-bot-recording.txt");
  const LevelOneRun played = PlayLevelOne(true, 60, "", recording);
  ASSERT_EQ(played.status, app::kExitOk);
  ASSERT_EQ(Count(played.lines, "npc_died"), 2);
  const LevelOneRun replayed = PlayLevelOne(false, 60, recording);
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
  const LevelOneRun without = PlayLevelOne(false, 60, cut);
  EXPECT_EQ(Count(without.lines, "screen_tutorial"), 0);
  EXPECT_EQ(Count(without.lines, "objective"), 1);
  EXPECT_EQ(Count(without.lines, "game_event", "event", "TaskComplete"), 0);
}

TEST(PlayerBot, WinsLevelOneByPlayAndItsRecordingWinsWithoutIt) {
  const std::string recording = testsupport::UniqueTempPath("zorn-bot-win-recording.txt");
  const LevelOneRun played = PlayLevelOne(true, 60, "", recording, 120);
  ASSERT_EQ(played.status, app::kExitOk);
  const auto ends = testsupport::OfKind(played.lines, "level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["outcome"], "won");
  EXPECT_EQ(ends[0]["kills"], 2);
  // Each objective was done by a mission object of the level, never by a debug button or a message.
  const std::vector<std::string> sources = {"Levels/Level 1/Tutorial", "Levels/Level 1/Finish 1",
                                            "Levels/Level 1/Finish 2"};
  std::vector<std::string> done;
  for (const Json& l : testsupport::OfKind(played.lines, "game_event"))
    if (l["event"] == "TaskComplete") done.push_back(l["source"].get<std::string>());
  EXPECT_EQ(done, sources);
  for (const Json& l : testsupport::OfKind(played.lines, "script")) {
    EXPECT_NE(l["action"], "send") << l.dump();
    EXPECT_NE(l["action"], "click") << l.dump();
    EXPECT_EQ(l.value("hit", "").find("Debug"), std::string::npos) << l.dump();
  }
  const LevelOneRun replayed = PlayLevelOne(false, 60, recording, "", 120);
  ASSERT_EQ(replayed.status, app::kExitOk);
  EXPECT_EQ(SameFolder(played), SameFolder(replayed));
}
