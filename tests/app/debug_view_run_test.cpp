// Headless runs of level 2 with a finger on the spot where the HUD's debug
// buttons sit: they are not on the player's HUD unless --debug-view or the
// debug key (F3) shows them; each tap's trace line names the widget that
// took it, and an objective done there is told apart by its source.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/core/process_state.h"
#include "engine/services/application.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace {

using nlohmann::json;
using testsupport::OfKind;

constexpr const char* kDone = "Canvas/HUD/Debug/Objective Done";
// The middle of that button, in canvas units (1920 x 1080, y up).
constexpr const char* kTapDone = "tap 568 490";

struct DebugViewCase {
  const char* name;
  bool debugView;        // --debug-view
  const char* keys;      // the debug key's presses, as script lines (taps at 2.5, 3.5, 4.5 s)
  std::vector<std::string> hits;  // what each of the three taps reached
};

class DebugViewRun : public ::testing::TestWithParam<DebugViewCase> {
 protected:
  void TearDown() override {
    engine::Application::SetDebugView(false);
    std::filesystem::remove_all(dataDir_);
    std::filesystem::remove(script_);
    std::filesystem::remove(trace_);
  }
  std::vector<json> Run(bool debugView, const std::string& lines) {
    { std::ofstream(script_) << lines; }
    app::RunOptions o;
    o.headless = true;
    o.scene = "GamePlay";
    o.level = 2;
    o.debugView = debugView;
    o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
    o.dataDir = dataDir_;
    o.script = script_;
    o.trace = trace_;
    engine::ResetProcessState();
    EXPECT_EQ(app::RunHeadless(o), app::kExitOk);
    return testsupport::ReadTrace(trace_);
  }

 private:
  std::string dataDir_ = testsupport::UniqueTempPath("zorn-debug-view-data");
  std::string script_ = testsupport::UniqueTempPath("zorn-debug-view.txt");
  std::string trace_ = testsupport::UniqueTempPath("zorn-debug-view.jsonl");
};

TEST_P(DebugViewRun, AFingerReachesTheDebugButtonsOnlyWhileTheViewShows) {
  const DebugViewCase& c = GetParam();
  const std::string script = std::string("at 2.5 ") + kTapDone + "\n" + c.keys + "at 3.5 " + kTapDone + "\n" +
                             "at 4.5 " + kTapDone + "\nat 5 quit\n";
  const auto lines = Run(c.debugView, script);
  std::vector<std::string> hits;
  for (const json& l : OfKind(lines, "script"))
    if (l["action"] == "tap") hits.push_back(l["hit"]);
  EXPECT_EQ(hits, c.hits);
  // Every tap that reached the button did an objective, from the debug object.
  int reached = 0;
  for (const std::string& h : c.hits) reached += h == kDone;
  const std::vector<std::string> sources = testsupport::EventSources(lines, "TaskComplete");
  EXPECT_EQ(sources, std::vector<std::string>(static_cast<size_t>(reached), "demo"));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DebugViewRun,
    ::testing::Values(DebugViewCase{"Hidden", false, "", {"", "", ""}},
                      DebugViewCase{"ShownByTheOptionUntilTheKey", true, "at 4 key F3 down\nat 4.1 key F3 up\n",
                                    {kDone, kDone, ""}},
                      DebugViewCase{"ShownAndHiddenByTheKey", false,
                                    "at 3 key F3 down\nat 3.1 key F3 up\nat 4 key F3 down\nat 4.1 key F3 up\n",
                                    {"", kDone, ""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
