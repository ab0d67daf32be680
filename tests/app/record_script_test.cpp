// --record-script: a run's inputs written as a run script that, played
// back, gives the very same run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/run_recorder.h"
#include "app/runner.h"
#include "app/script.h"
#include "engine/core/process_state.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "support/trace.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One run as a new process would make it, into a fresh data folder.
int RunAsNewProcess(app::RunOptions o) {
  engine::ResetProcessState();
  std::filesystem::remove_all(o.dataDir);
  return app::RunHeadless(o);
}

app::RunOptions GamePlay(const std::string& tag) {
  app::RunOptions o;
  o.headless = true;
  o.scene = "GamePlay";
  o.level = 2;
  o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
  o.dataDir = testsupport::UniqueTempPath("zorn-record-data");
  o.trace = testsupport::UniqueTempPath("zorn-record-" + tag + ".jsonl");
  o.traceInput = true;
  return o;
}

app::ScriptAction Parsed(const std::string& line) {
  std::string why;
  auto s = app::ParseScript(line, "line", why);
  EXPECT_TRUE(s && s->actions.size() == 1) << line << ": " << why;
  return s && !s->actions.empty() ? s->actions.front() : app::ScriptAction{};
}

}  // namespace

TEST(RecordScript, EveryActionWritesALineThatReadsBackTheSame) {
  const char* cases[] = {
      "at 0.5 press Fire",
      "at 0.5 release Joystick Move X",
      "at 1 axis Joystick Move X -0.333333343",
      "at 1 axis Mouse X 1e-07",
      "at 1 key Left Shift down",
      "at 1 key W up",
      "at 1 pad lefty -0.25",
      "at 1 pad a down",
      "at 1 source mouse:x 12.75",
      "at 1 source touch:Move Stick.y 0.5",
      "at 2 click Canvas/HUD/Debug/Objective Done",
      "at 2 tap 1680.5 120",
      "at 2 gui \"Resume Game\"",
      "at 2 send \"NPC Manager\" Die",
      "at 2 send Canvas/Game SelectLevel 2",
      "at 2 send Course StartAt \"Open Field\"",
      "at 2 send Course TracePose 0.1",
      "at 2 send Pads Hit 1.0",
      "at 2 send Flags Set true",
      "at 3 quit",
  };
  for (const char* c : cases) {
    const app::ScriptAction a = Parsed(c);
    const std::string written = app::FormatScriptLine(a);
    const app::ScriptAction b = Parsed(written);
    EXPECT_EQ(b.kind, a.kind) << c << " -> " << written;
    EXPECT_EQ(b.name, a.name) << c << " -> " << written;
    EXPECT_EQ(b.message, a.message) << c << " -> " << written;
    EXPECT_EQ(b.arg, a.arg) << c << " -> " << written;
    EXPECT_EQ(b.value, a.value) << c << " -> " << written;
    EXPECT_EQ(b.down, a.down) << c << " -> " << written;
    EXPECT_EQ(b.x, a.x) << c << " -> " << written;
    EXPECT_EQ(b.y, a.y) << c << " -> " << written;
    EXPECT_EQ(b.time, a.time) << c << " -> " << written;
  }
  std::string why;
  EXPECT_FALSE(app::ParseScript("at 1 source script 1", "s", why).has_value());
  EXPECT_FALSE(app::ParseScript("at 1 source mouse:sideways 1", "s", why).has_value());
}

TEST(RecordScript, TimesComeDueInTheFrameTheyWereWrittenIn) {
  // A frame's time written as text must not land after that frame, at any frame rate.
  for (double fps : {60.0, 30.0, 144.0, 10000.0}) {
    for (long frame : {1L, 7L, 59L, 60L, 61L, 3599L, 123457L}) {
      app::ScriptAction a;
      a.kind = app::ActionKind::Press;
      a.name = "Fire";
      // The world adds its frame delta as the runner does.
      double t = 0;
      const float dt = static_cast<float>(1.0 / fps);
      for (long f = 0; f < frame; ++f) t += dt;
      a.time = t;
      const double back = Parsed(app::FormatScriptLine(a)).time;
      EXPECT_LE(back, t + 1e-9) << fps << " fps, frame " << frame;
      EXPECT_GT(back, t - dt + 1e-9) << fps << " fps, frame " << frame;
    }
  }
}

TEST(RecordScript, TheDevicesAreHeardOnlyWhileTheWindowHandsThemOver) {
  engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  ASSERT_TRUE(engine::Input::LoadDefaultBindings());
  const std::string path = testsupport::UniqueTempPath("zorn-heard.txt");
  const std::vector<std::string> expected = {
      "at 1.500000 key W down",
      "at 1.500000 source mouse:x 3",
      "at 1.500000 pad a down",
      "at 1.500000 source touch:Move Stick.x 0.5",
      "at 1.500000 source key:Escape 1",
      "at 1.500000 source key:Escape 0",
      "at 1.500000 key W up",
      "at 1.500000 source mouse:x -3",
  };
  {
    app::RunRecorder rec;
    std::string why;
    ASSERT_TRUE(rec.Open(path, "heard", why)) << why;
    engine::Input::SetSource("key:W", 1);  // game code or a widget: not a device just now
    rec.Listen(true);
    engine::Input::SetSource("key:W", 1);
    engine::Input::SetSource("mouse:x", 3);
    engine::Input::SetSource("pad:a", 1);
    engine::Input::SetSource("touch:Move Stick.x", 0.5f);
    engine::Input::SetSource("key:Escape", 1);  // a name of the keys list: its source, not the name
    engine::Input::ReleaseDevice("key");        // focus lost
    engine::Input::ReleaseDevice("mouse");      // motion not yet taken is taken back
    rec.Listen(false);
    std::vector<std::string> lines;
    rec.TakeHeard(1.5, [&](const app::ScriptAction& a) { lines.push_back(app::FormatScriptLine(a)); });
    EXPECT_EQ(lines, expected);
  }
  std::string file = "# heard\n";
  for (const auto& l : expected) file += l + "\n";
  EXPECT_EQ(Slurp(path), file);
  engine::Application::SetAssetsPath("assets");
}

TEST(RecordScript, AScriptedRunPlayedBackFromItsRecordingGivesTheSameTrace) {
  const std::string script = testsupport::UniqueTempPath("zorn-record-in.txt");
  const std::string recording = testsupport::UniqueTempPath("zorn-record-out.txt");
  // Off-frame times, keys, sticks, the look, fire, a pad, a tap on the HUD, a
  // debug button and a message: each must land on its frame again.
  std::ofstream(script) << "at 0.51 axis Joystick Move Y 1\n"
                           "at 0.9 key D down\n"
                           "at 1.0 axis Mouse X 2.5\n"
                           "at 1.013 axis Mouse X 0\n"
                           "at 1.2 pad righty 0.7\n"
                           "at 1.4 pad righty 0\n"
                           "at 1.5 press Fire\n"
                           "at 1.55 release Fire\n"
                           "at 1.6 key D up\n"
                           "at 1.7 axis Joystick Move Y 0\n"
                           "at 2.0 tap 1854 1016\n"
                           "at 2.3 tap 1854 1016\n"
                           "at 2.5 click Canvas/HUD/Debug/Objective Done\n"
                           "at 2.8 pad x down\n"
                           "at 2.9 pad x up\n"
                           "at 3.2 send \"NPC Manager\" NoSuchMessage\n";
  app::RunOptions first = GamePlay("first");
  first.script = script;
  first.recordScript = recording;
  first.seconds = 4;
  ASSERT_EQ(RunAsNewProcess(first), app::kExitOk);
  const std::string recorded = Slurp(recording);
  // Every action, at its frame's time (0.51 is due in frame 31, at 31/60 s).
  EXPECT_NE(recorded.find("at 0.516666 axis Joystick Move Y 1\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("at 2.000000 tap 1854 1016\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("at 2.500000 click Canvas/HUD/Debug/Objective Done\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("at 2.800000 pad x down\n"), std::string::npos) << recorded;
  const std::string firstTrace = Slurp(first.trace);
  ASSERT_NE(firstTrace.find("\"kind\":\"objective\",\"done\":1"), std::string::npos);
  ASSERT_NE(firstTrace.find("{\"frame\":240,"), std::string::npos);

  app::RunOptions replay = GamePlay("replay");
  replay.dataDir = first.dataDir;
  replay.script = recording;
  replay.seconds = 4;
  ASSERT_EQ(RunAsNewProcess(replay), app::kExitOk);
  EXPECT_EQ(Slurp(replay.trace), firstTrace);

  // The recording of a replay is the recording itself.
  const std::string again = testsupport::UniqueTempPath("zorn-record-again.txt");
  replay.recordScript = again;
  ASSERT_EQ(RunAsNewProcess(replay), app::kExitOk);
  EXPECT_EQ(Slurp(again), recorded);
  EXPECT_EQ(Slurp(replay.trace), firstTrace);
  engine::Application::SetAssetsPath("assets");
}

TEST(RecordScript, APathTheRunReadsOrTracesToIsRefused) {
  const std::string script = testsupport::UniqueTempPath("zorn-record-refuse.txt");
  const std::string text = "at 0.1 press Fire\n";
  struct Case {
    const char* what;
    std::function<void(app::RunOptions&)> set;
  };
  const Case cases[] = {
      {"the script", [&](app::RunOptions& o) { o.recordScript = script; }},
      {"the script by another name",
       [&](app::RunOptions& o) {
         const auto p = std::filesystem::path(script);
         o.recordScript = (p.parent_path() / "." / p.filename()).string();
       }},
      {"the trace", [&](app::RunOptions& o) { o.recordScript = o.trace; }},
      {"an asset", [&](app::RunOptions& o) { o.recordScript = o.assetsDir + "/input/bindings.json"; }},
      {"the data folder", [&](app::RunOptions& o) { o.recordScript = o.dataDir + "/SavedGame.json"; }},
      {"a folder", [&](app::RunOptions& o) { o.recordScript = std::filesystem::temp_directory_path().string(); }},
  };
  const std::string bindings = Slurp(std::string(ZORN_SOURCE_DIR) + "/assets/input/bindings.json");
  for (const Case& c : cases) {
    std::ofstream(script) << text;
    app::RunOptions o = GamePlay("refuse");
    o.script = script;
    o.frames = 2;
    c.set(o);
    EXPECT_EQ(RunAsNewProcess(o), app::kExitBadInput) << c.what;
    EXPECT_EQ(Slurp(script), text) << c.what;
  }
  EXPECT_EQ(Slurp(std::string(ZORN_SOURCE_DIR) + "/assets/input/bindings.json"), bindings);
  engine::Application::SetAssetsPath("assets");
}
