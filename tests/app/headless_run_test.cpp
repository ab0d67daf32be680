// Headless runs: deterministic logs, exit statuses, the start-up flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/assets_location.h"
#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "support/trace.h"

namespace {
// Runs the program headless inside the test process and compares what it leaves behind: the exit
// status and the log. Options gives a base setup that each test changes before it calls
// RunAndCollect, which clears the process state and the data folder, runs, and copies the log
// lines out.
std::vector<std::string> RunAndCollect(const app::RunOptions& o, int* rc = nullptr) {
  engine::ResetProcessState();  // each run starts as a new process does
  // Two runs with the same options share one data folder. Without this the second would start with
  // whatever the first had saved there.
  std::filesystem::remove_all(o.dataDir);
  const int status = app::RunHeadless(o);
  if (rc) *rc = status;
  std::vector<std::string> lines;
  // The level goes in front of the text, so comparing lines compares levels too.
  for (const auto& l : engine::Log::Lines()) lines.push_back(engine::Log::Prefix(l.level) + l.text);
  return lines;
}

app::RunOptions Options(const std::string& scene) {
  app::RunOptions o;
  o.headless = true;
  o.scene = scene;
  o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
  o.dataDir = testsupport::UniqueTempPath("zorn-headless-run");
  return o;
}
}  // namespace

TEST(HeadlessRun, SameSceneScriptSeedAndFrameRateGiveTheSameLog) {
  app::RunOptions o = Options("Demo");
  // 8 s at 30 frames a second are 240 frames, enough to reach frame 212 checked below. That frame
  // comes after 212 / 30 = 7.07 s, but game time reads 4.07 there: the slow-down and the pause
  // took 3 s.
  o.seconds = 8;
  o.seed = 11;
  o.fps = 30;
  int rc = -1;
  const auto first = RunAndCollect(o, &rc);
  EXPECT_EQ(rc, app::kExitOk);
  const auto second = RunAndCollect(o);
  EXPECT_EQ(first, second);
  // The demo's routine waited through the slow-down and the pause, and the
  // reference to the destroyed crate read as absent.
  EXPECT_NE(std::find(first.begin(), first.end(),
                      "[info] [frame 212, t=4.07] routine: reference to the destroyed object reads absent"),
            first.end());
  engine::Application::SetAssetsPath("assets");
}

TEST(HeadlessRun, BadInputsExitWithStatusTwo) {
  app::RunOptions missingScene = Options("NoSuchScene");
  missingScene.frames = 1;
  int rc = -1;
  const auto missing = RunAndCollect(missingScene, &rc);
  EXPECT_EQ(rc, app::kExitBadInput);
  // The valid names are listed, and the nearest is named when there is one.
  EXPECT_NE(std::find_if(missing.begin(), missing.end(),
                         [](const std::string& l) {
                           return l.rfind("[error] No scene \"NoSuchScene\"; the scenes are: ", 0) == 0 &&
                                  l.find(", Consent, ") != std::string::npos && l.find(", MainMenu, ") != std::string::npos;
                         }),
            missing.end());
  app::RunOptions mistyped = Options("Mainmenu");
  mistyped.frames = 1;
  const auto near = RunAndCollect(mistyped, &rc);
  EXPECT_EQ(rc, app::kExitBadInput);
  EXPECT_NE(std::find_if(near.begin(), near.end(),
                         [](const std::string& l) {
                           return l.rfind("[error] No scene \"Mainmenu\"; did you mean \"MainMenu\"? The scenes are: ", 0) == 0;
                         }),
            near.end());

  const std::string script = testsupport::UniqueTempPath("zorn-bad-script.txt");
  std::ofstream(script) << "at 0 press Fire\nat soon quit\n";
  app::RunOptions badScript = Options("Demo");
  badScript.script = script;
  const auto lines = RunAndCollect(badScript, &rc);
  EXPECT_EQ(rc, app::kExitBadInput);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[error] Script error: " + script + ":2: bad time \"soon\""),
            lines.end());
  engine::Application::SetAssetsPath("assets");
}

TEST(HeadlessRun, WithoutAnAssetsOptionTheAssetsBesideTheExecutableServeFromAnyFolder) {
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  app::RunOptions o = Options("MainMenu");
  o.assetsDir.clear();
  o.frames = 2;
  int rc = -1;
  RunAndCollect(o, &rc);
  std::filesystem::current_path(was);
  EXPECT_EQ(rc, app::kExitOk);
  EXPECT_TRUE(std::filesystem::equivalent(engine::Application::assetsPath(), std::string(ZORN_SOURCE_DIR) + "/assets"));
  // A build folder inside the checkout, an installed tree, or assets beside the program.
  const auto looked = app::AssetsCandidates("/opt/zorn/bin/zorn");
  EXPECT_EQ(looked, (std::vector<std::filesystem::path>{"/opt/zorn/bin/assets", "/opt/zorn/assets",
                                                        "/opt/zorn/share/zorn/assets"}));
  engine::Application::SetAssetsPath("assets");
}

// The options are set directly, without the command line parser, so the refusal has to come from
// RunHeadless.
TEST(HeadlessRun, OptionsThatCannotEndOrCannotBeStoredAreRefused) {
  struct Case {
    const char* what;
    std::function<void(app::RunOptions&)> set;
    const char* says;
  };
  // The byte 0xff never occurs in UTF-8, and 99999999999 is above 2147483647, the largest 32-bit
  // int.
  const Case cases[] = {
      {"a frame rate that is not a number", [](app::RunOptions& o) { o.fps = std::nan(""); },
       "[error] The frame rate, seconds or frames of the run are out of range"},
      {"seconds beyond the range", [](app::RunOptions& o) { o.seconds = 1e300; },
       "[error] The frame rate, seconds or frames of the run are out of range"},
      {"a preference that is not UTF-8", [](app::RunOptions& o) { o.setPrefs = {"Name=Zorn\xff"}; },
       "[error] --set-pref \"Name\": the key and value must be UTF-8 text"},
      {"a whole number beyond int", [](app::RunOptions& o) { o.setPrefs = {"Count=99999999999"}; },
       "[error] --set-pref \"Count\": \"99999999999\" is beyond the whole-number range"},
  };
  for (const Case& c : cases) {
    app::RunOptions o = Options("Demo");
    // Set before the case makes its change. Seconds of 1e300 are refused even though one frame
    // would end the run.
    o.frames = 1;
    c.set(o);
    int rc = -1;
    const auto lines = RunAndCollect(o, &rc);
    EXPECT_EQ(rc, app::kExitBadInput) << c.what;
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.says), lines.end()) << c.what;
  }
  engine::Application::SetAssetsPath("assets");
}

// A run gives the same trace whatever ran before it in the same process: the
// hazard yard's damage zone hurts one of the player and the penned villager
// at a time, and which one must not hang on what earlier scenes made and
// threw away, nor on the random numbers they drew.
TEST(HeadlessRun, ARunAfterOtherScenesGivesTheSameTraceAsAlone) {
  const std::string dir = testsupport::UniqueTempPath("zorn-run-order");
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/zone.txt") << "at 0 send Yard StartAt \"Zone Edge\"\n"
                                      "at 4.1 axis Joystick Move Y -1\nat 4.9 axis Joystick Move Y 0\n";
  auto zoneTrace = [&](const std::string& name) {
    app::RunOptions o = Options("HazardYard");
    o.script = dir + "/zone.txt";
    o.seconds = 12;
    o.trace = dir + "/" + name;
    RunAndCollect(o);
    std::ifstream in(o.trace);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string alone = zoneTrace("alone.jsonl");
  ASSERT_NE(alone.find("\"kind\":\"npc_damaged\",\"object\":\"Penned Villager\""), std::string::npos)
      << "the zone hurt someone";
  for (const char* scene : {"Skirmish", "BlastYard", "SpawnerTest"}) {
    app::RunOptions o = Options(scene);
    o.seconds = 3;
    RunAndCollect(o);
  }
  EXPECT_EQ(zoneTrace("after.jsonl"), alone) << "the traces are kept in " << dir;
  if (!HasFailure()) std::filesystem::remove_all(dir);
  engine::Application::SetAssetsPath("assets");
}
