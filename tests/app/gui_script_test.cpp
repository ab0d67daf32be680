// The run script's "gui" action clicks immediate-mode buttons in a headless run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/services/application.h"
#include "support/trace.h"

using engine::Log;
using engine::LogLevel;

namespace {

int RunDemoWith(const std::string& script) {
  engine::ResetProcessState();  // the run starts as a new process does
  const std::string path = testsupport::UniqueTempPath("zorn-gui-script.txt");
  std::ofstream(path) << script;
  app::RunOptions o;
  o.headless = true;
  o.scene = "Demo";
  o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
  o.dataDir = testsupport::UniqueTempPath("zorn-gui-run");
  o.script = path;
  o.frames = 120;
  const int rc = app::RunHeadless(o);
  std::filesystem::remove(path);
  std::filesystem::remove_all(o.dataDir);
  engine::Application::SetAssetsPath("assets");
  return rc;
}

bool Logged(LogLevel level, const std::string& text) { return Log::Contains(level, text); }

TEST(GuiScript, ClicksTheMenuButtonByItsLabelInTheFrameItRuns) {
  const int rc = RunDemoWith(
      "at 0.5 gui \"Slow motion\"\n"
      "at 1 gui Resume\n"
      "at 1.5 gui \"Resume\"\n");
  EXPECT_EQ(rc, app::kExitOk);
  // 60 frames a second: the action at 0.5 s lands in frame 30, whose time reaches 0.5 s.
  EXPECT_TRUE(Logged(LogLevel::Info, "[frame 30, t=0.50] menu: Slow motion on"));
  EXPECT_TRUE(Logged(LogLevel::Info, "[frame 60, t=1.00] menu: Resume clicked"));
  // The menu closed itself: the second click finds no such button.
  EXPECT_TRUE(Logged(LogLevel::Warning, "Script line 3: no immediate-mode button \"Resume\" on screen"));
  int resumes = 0;
  for (const auto& l : Log::Lines()) resumes += l.text.ends_with("menu: Resume clicked");
  EXPECT_EQ(resumes, 1);
}

}  // namespace
