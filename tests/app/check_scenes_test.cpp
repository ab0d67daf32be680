// check-scenes over a folder with a broken scene and a broken template.
#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/services/application.h"
#include "support/trace.h"

using engine::Log;
using engine::LogLevel;

TEST(CheckScenes, ReportsFilePathComponentAndFieldAndFails) {
  app::RunOptions o;
  o.assetsDir = testsupport::FixturePath("broken_assets");
  o.dataDir = testsupport::UniqueTempPath("zorn-check-scenes");
  EXPECT_EQ(app::CheckScenes(o), app::kExitBadInput);
  EXPECT_TRUE(Log::Contains(LogLevel::Error,
                            "\"scenes/Broken.json\": object \"Canvas/Pause\", component \"Button\", field "
                            "\"interactable\": expected true or false, got 1"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error,
                            "\"templates/Crate.json\": object \"Crate\", component \"Button\", field "
                            "\"onClick[0]\": dangling reference \"Crate/Lid\""));
  // Settings that only make sense together: Recast's detail build refuses
  // samples closer than 0.9 m (here 0.5 cells of 0.2 m).
  EXPECT_TRUE(Log::Contains(LogLevel::Error,
                            "Scene file \"scenes/BadNavigation.json\": settings \"navigation.detailSampleDistance\" "
                            "must be 0 (none) or at least 0.9 m (4.5 cells of cellSize 0.2 m), got 0.5; using 0.9 m"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "check-scenes: 3 file(s) with errors"));
  engine::Application::SetAssetsPath("assets");
}

TEST(CheckScenes, TheGameAssetsAreValid) {
  app::RunOptions o;
  o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
  o.dataDir = testsupport::UniqueTempPath("zorn-check-scenes-game");
  const int rc = app::CheckScenes(o);
  std::string errors;
  for (const auto& l : Log::Lines())
    if (l.level == LogLevel::Error) errors += l.text + "\n";
  EXPECT_EQ(rc, app::kExitOk) << errors;
}
