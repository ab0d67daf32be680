// The run's trace options: bad paths and kinds refused before the run,
// script actions and input edges in the trace, and the executable ended by
// a signal with its trace complete.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/run_trace.h"
#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "support/trace.h"
#include "support/trace_reader.h"

// POSIX has the program declare this itself; the spawn test passes it on, so that the child gets
// the same environment as the tests.
extern char** environ;

using engine::Log;
using engine::LogLevel;
using testsupport::OfKind;

namespace {

std::string WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a headless run of the Demo scene with its own temporary folder. The log and the
// input state are static, so both are emptied first; otherwise lines or held buttons from an
// earlier test would count in this one.
class RunTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    engine::Input::Reset();
    dir = testsupport::UniqueTempPath("zorn-run-trace");
    // Clears whatever already stands at that path, so that the run starts from an empty folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    o.headless = true;
    o.scene = "Demo";
    o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
    o.dataDir = dir + "/data";
  }
  void TearDown() override {
    // The assets path is static too and is put back for the tests that follow in the same process.
    engine::Application::SetAssetsPath("assets");
    std::filesystem::remove_all(dir);
  }
  // Writes the text to run.txt and returns its path. The stream is a temporary, so the file is
  // flushed and closed before the path is handed out. A second call in one test replaces the first
  // script.
  std::string Script(const std::string& text) {
    const std::string path = dir + "/run.txt";
    std::ofstream(path) << text;
    return path;
  }
  std::string dir;
  app::RunOptions o;
};

TEST_F(RunTrace, ATracePathThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  struct Case {
    std::string path;
    const char* reason;
  };
  // One path fails because its parent folder is missing, the other because it names a folder, so
  // the system's own reason has to show up in the message.
  const Case cases[] = {
      {dir + "/no/such/folder/trace.jsonl", "No such file or directory"},
      {dir, "Is a directory"},
  };
  for (const Case& c : cases) {
    // Without this the second case would find the first one's error as well, and the count of one
    // line below would not hold.
    Log::Clear();
    o.trace = c.path;
    o.frames = 5;
    EXPECT_EQ(app::RunHeadless(o), app::kExitBadInput);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Trace file \"" + c.path + "\" cannot be written: " + c.reason));
    // The refusal is the one line allowed. A run that had started would add lines of its own, such
    // as the one about how many frames it ran.
    EXPECT_EQ(Log::Lines().size(), 1u) << "the run went on: " << Log::Lines().back().text;
  }
}

TEST_F(RunTrace, ADiskThatFillsUpMidRunLogsOneErrorAndTheRunGoesOn) {
  // On Linux this device opens normally and fails each write with "No space left on device", so
  // the path gets past the check before the run and the failure comes while the trace is being
  // written.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  o.trace = "/dev/full";
  o.frames = 30;
  EXPECT_EQ(app::RunHeadless(o), app::kExitOk);
  int errors = 0;
  // The comparison adds 1 for an error and 0 for another level. The total must stay at 1 although
  // the run goes on after the failed write.
  for (const auto& l : Log::Lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error,
                            "Trace file \"/dev/full\" not written: No space left on device; the trace stops here"));
  EXPECT_TRUE(Log::Contains("Run ended after 30 frames in scene \"Demo\""));
}

TEST_F(RunTrace, ATracePathTheRunAlsoReadsIsRefusedAndLeftAsItWas) {
  // Opening the trace empties its file: the script (by any name for it),
  // a file of the assets folder, the save and preference files.
  const std::string script = Script("at 0.5 quit\n");
  std::filesystem::create_directories(o.dataDir);
  std::ofstream(o.dataDir + "/SavedGame.json") << "{}";
  std::ofstream(o.dataDir + "/prefs.json") << "{}";
  struct Case {
    std::string trace;
    std::string keep;  // the file that must stay as it was
    const char* why;
  };
  const Case cases[] = {
      {script, script, "is the run's script"},
      {dir + "/./run.txt", script, "is the run's script"},
      {o.assetsDir + "/scenes/build_order.json", o.assetsDir + "/scenes/build_order.json", "is in the assets folder"},
      {o.assetsDir + "/new-trace.jsonl", "", "is in the assets folder"},
      {o.dataDir + "/SavedGame.json", o.dataDir + "/SavedGame.json", "is the data folder's \"SavedGame.json\""},
      {o.dataDir + "/prefs.json", o.dataDir + "/prefs.json", "is the data folder's \"prefs.json\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trace);
    Log::Clear();
    const std::string before = c.keep.empty() ? "" : WholeFile(c.keep);
    o.script = script;
    o.trace = c.trace;
    EXPECT_EQ(app::RunHeadless(o), app::kExitBadInput);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
    EXPECT_NE(Log::Lines()[0].text.find("Trace file \"" + c.trace + "\" " + c.why), std::string::npos)
        << Log::Lines()[0].text;
    if (!c.keep.empty()) EXPECT_EQ(WholeFile(c.keep), before);
    else EXPECT_FALSE(std::filesystem::exists(c.trace));
  }
  // Beside them, in the data folder, is fine.
  Log::Clear();
  o.trace = o.dataDir + "/trace.jsonl";
  EXPECT_EQ(app::RunHeadless(o), app::kExitOk);
  EXPECT_FALSE(testsupport::ReadTrace(o.trace).empty());
}

TEST_F(RunTrace, ASecondSignalEndsARunStuckInAFrameAtOnceWithTheTraceWrittenOut) {
  // The first signal asks for the end of the frame; this frame never ends.
  // The second ends the run there, with the lines recorded so far written.
  o.trace = dir + "/trace.jsonl";
  EXPECT_EXIT(
      {
        app::GuardedRun(o, [] {
          Log::Info("stuck in a frame");
          ::raise(SIGTERM);
          Log::Info("still in it");
          ::raise(SIGTERM);
          for (;;) ::pause();
          return 0;
        });
        std::exit(1);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  const auto lines = testsupport::ReadTrace(o.trace);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["text"], "stuck in a frame");
  EXPECT_EQ(lines[1]["text"], "still in it");
}

TEST_F(RunTrace, AStopKindThatNothingWritesIsRefused) {
  o.stopOn = "level-end";
  o.frames = 5;
  EXPECT_EQ(app::RunHeadless(o), app::kExitBadInput);
  // Fatal on failure, since the next check indexes the first line.
  ASSERT_EQ(Log::Lines().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test:
  // more kinds may follow "scene, " without breaking it.
  EXPECT_EQ(Log::Lines()[0].text.rfind("--stop-on: \"level-end\" is not a trace kind (kinds: log, scene, ", 0), 0u)
      << Log::Lines()[0].text;
}

// Runs the same script twice, first with input tracing off and then on. The script records must be
// the same both times; the input records appear only the second time.
TEST_F(RunTrace, ScriptActionsAlwaysAndInputEdgesWhenAsked) {
  o.script = Script(
      "at 0.5 press Fire\n"
      "# a comment takes a line too\n"
      "at 0.9 release Fire\n"
      "at 1.0 key Escape down\n"
      "at 1.0 axis Joystick Move X 0.75\n"
      "at 1.5 quit\n");
  // At 10 frames a second a script time maps to a frame number by a factor of ten, so 0.5 becomes
  // frame 5 and 0.9 frame 9.
  o.fps = 10;
  o.trace = dir + "/trace.jsonl";
  for (bool input : {false, true}) {
    o.traceInput = input;
    ASSERT_EQ(app::RunHeadless(o), app::kExitOk);
    const auto lines = testsupport::ReadTrace(o.trace);
    const auto script = OfKind(lines, "script");
    ASSERT_EQ(script.size(), 5u);
    const int lineNumbers[] = {1, 3, 4, 5, 6};
    const char* actions[] = {"press", "release", "key", "axis", "quit"};
    for (size_t i = 0; i < script.size(); ++i) {
      EXPECT_EQ(script[i]["line"], lineNumbers[i]);
      EXPECT_EQ(script[i]["action"], actions[i]);
    }
    // Which further fields a record has depends on its action: press has a name, key an edge and
    // axis a value.
    EXPECT_EQ(script[0]["name"], "Fire");
    EXPECT_EQ(script[2]["edge"], "down");
    EXPECT_EQ(script[3]["value"], 0.75);

    const auto edges = OfKind(lines, "input");
    if (!input) {
      EXPECT_TRUE(edges.empty());
      continue;
    }
    // Frames of 0.1 s: down in the frame whose time reaches 0.5, up at 0.9.
    ASSERT_EQ(edges.size(), 3u);
    // Three edges come from five actions: Fire down, Fire up and Escape down. The axis move and
    // the quit give none.
    EXPECT_EQ(edges[0]["name"], "Fire");
    EXPECT_EQ(edges[0]["edge"], "down");
    EXPECT_EQ(edges[0]["frame"], 5);
    EXPECT_EQ(edges[1]["name"], "Fire");
    EXPECT_EQ(edges[1]["edge"], "up");
    EXPECT_EQ(edges[1]["frame"], 9);
    EXPECT_EQ(edges[2]["name"], "Escape");
    EXPECT_EQ(edges[2]["type"], "key");
    EXPECT_EQ(edges[2]["edge"], "down");
  }
}

// The executable itself, its trace on standard output, ended by a signal
// once the run is under way: the trace is whole and says so.
TEST(RunTraceSignals, ASignalEndsTheRunCleanlyWithTheTraceWrittenOut) {
  struct Case {
    int sig;
    const char* name;
  };
  for (const Case c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}}) {
    const std::string data = testsupport::UniqueTempPath("zorn-signal-data");
    const std::string assets = std::string(ZORN_SOURCE_DIR) + "/assets";
    // The "-" sends the trace to standard output, which is the pipe here. No frame count is
    // passed, so it is the signal that has to end the run.
    std::vector<std::string> args = {ZORN_EXECUTABLE, "--headless", "--scene", "Demo", "--assets", assets,
                                     "--data-dir", data, "--trace", "-"};
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn is
    // done. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end, the read end is closed, and
    // standard error is thrown away to keep the test's output readable.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end. While it stays open the pipe never reports its
    // end, and the read loop below would hang after the child has exited.
    close(out[1]);

    // The first line is out once the first frame ended: ask the run to end.
    FILE* in = fdopen(out[0], "r");
    std::string text;
    char buf[4096];
    bool signalled = false;
    // Reads until the child closes its end and sends the signal once, after the first piece. A
    // trace line longer than the buffer arrives in several pieces, which are joined again in text.
    while (std::fgets(buf, sizeof buf, in)) {
      text += buf;
      if (!signalled) {
        kill(pid, c.sig);
        signalled = true;
      }
    }
    std::fclose(in);
    int status = 0;
    // Collects the child's exit status, which also keeps it from staying behind as a zombie.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The run has to catch the signal and exit by itself; under the default action it would count
    // as killed and the trace could be cut short.
    ASSERT_TRUE(WIFEXITED(status)) << c.name << ": died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    // The shell's convention for a process ended by a signal: 128 + 15 = 143 for SIGTERM and 128 +
    // 2 = 130 for SIGINT.
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig) << c.name;

    const auto lines = testsupport::ParseTrace(text);
    // The scene record and the two closing log lines make three, and the check two lines from the
    // end needs at least two.
    ASSERT_GE(lines.size(), 3u) << text;
    EXPECT_EQ(OfKind(lines, "scene").size(), 1u);
    EXPECT_EQ(lines.back()["kind"], "log");
    EXPECT_EQ(lines.back()["text"], std::string("Run stopped by ") + c.name);
    // The order is part of the check: the frame count is logged first and the signal's name comes
    // last.
    EXPECT_EQ(lines[lines.size() - 2]["text"].get<std::string>().rfind("Run ended after ", 0), 0u);
    std::filesystem::remove_all(data);
  }
}

}  // namespace
