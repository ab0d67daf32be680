// The run script's "gui" action clicks immediate-mode buttons in a headless run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "app/runner.h"
#include "engine/core/process_state.h"
#include "engine/services/application.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace {

std::vector<nlohmann::json> RunDemoWith(const std::string& script, int* rc) {
  engine::ResetProcessState();  // the run starts as a new process does
  const std::string dir = testsupport::UniqueTempPath("zorn-gui-run");
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/run.txt") << script;
  app::RunOptions o;
  o.headless = true;
  o.scene = "Demo";
  o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
  o.dataDir = dir + "/data";
  o.script = dir + "/run.txt";
  o.trace = dir + "/trace.jsonl";
  o.frames = 120;
  *rc = app::RunHeadless(o);
  auto lines = testsupport::ReadTrace(o.trace);
  std::filesystem::remove_all(dir);
  engine::Application::SetAssetsPath("assets");
  return lines;
}

TEST(GuiScript, ClicksTheMenuButtonByItsLabelInTheFrameItRuns) {
  int rc = -1;
  const auto lines = RunDemoWith(
      "at 0.5 gui \"Slow motion\"\n"
      "at 1 gui Resume\n"
      "at 1.5 gui \"Resume\"\n",
      &rc);
  EXPECT_EQ(rc, app::kExitOk);
  // 60 frames a second: the action at 0.5 s lands in frame 30, whose time reaches 0.5 s.
  const auto clicks = testsupport::OfKind(lines, "gui_click");
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0]["frame"], 30);
  EXPECT_EQ(clicks[0]["label"], "Slow motion");
  EXPECT_EQ(clicks[0]["control"], "toggle");
  EXPECT_EQ(clicks[0]["by"], "script");
  EXPECT_EQ(clicks[1]["frame"], 60);
  EXPECT_EQ(clicks[1]["label"], "Resume");
  EXPECT_EQ(clicks[1]["control"], "button");
  // The menu closed itself on Resume: the second click finds no such button.
  bool warned = false;
  for (const auto& l : testsupport::OfKind(lines, "log"))
    warned = warned || (l["level"] == "warning" && l["text"] == "Script line 3: no immediate-mode button \"Resume\" on screen");
  EXPECT_TRUE(warned);
}

}  // namespace
