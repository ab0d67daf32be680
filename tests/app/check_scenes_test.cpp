// check-scenes over a folder with a broken scene and a broken template.
#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/services/application.h"
#include "support/temp_assets.h"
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
  for (const auto& l : Log::Lines()) EXPECT_EQ(l.text.find("overlap"), std::string::npos) << l.text;
}

TEST(CheckScenes, WarnsOfInteractableButtonsThatCoverEachOtherWhenBothCanShow) {
  app::RunOptions o;
  o.assetsDir = testsupport::FixturePath("overlap_assets");
  o.dataDir = testsupport::UniqueTempPath("zorn-check-overlaps");
  // A warning: the files are sound, the layout is not.
  EXPECT_EQ(app::CheckScenes(o), app::kExitOk);
  std::vector<std::string> warned;
  for (const auto& l : Log::Lines())
    if (l.level == LogLevel::Warning && l.text.find("overlap") != std::string::npos) warned.push_back(l.text);
  // Not the disabled button beside another, not the dialogue's button over
  // the screen, not the two styles of one panel or the two groups of controls
  // the game shows one at a time.
  EXPECT_EQ(warned, (std::vector<std::string>{
                        "check-scenes: scene \"Shop\": buttons \"Canvas/Buy\" and \"Canvas/Play\" overlap and can show "
                        "together; the later one covers the other"}));
  engine::Application::SetAssetsPath("assets");
}

TEST(CheckScenes, NamesABadTemplateOverrideByFileAndPath) {
  testsupport::TempAssets assets;
  assets.Write("scenes/build_order.json", R"({"scenes": ["Yard"]})");
  assets.Write("templates/Cart.json", R"({"name": "Cart", "children": [{"name": "Wheel", "components": [{"type": "Button"}]}]})");
  assets.Write("scenes/Yard.json", R"({"objects": [{"name": "Yard", "children": [
    {"template": "templates/Cart.json", "name": "Cart 1",
     "overrides": [{"object": "Wheel", "component": "Button", "fields": {"interactable": false}}]},
    {"template": "templates/Cart.json", "name": "Cart 2",
     "overrides": [{"object": "Wheels", "component": "Button", "fields": {"interactable": false}}]}]}]})");
  app::RunOptions o;
  o.assetsDir = assets.path().string();
  o.dataDir = testsupport::UniqueTempPath("zorn-check-scenes-override");
  EXPECT_EQ(app::CheckScenes(o), app::kExitBadInput);
  EXPECT_TRUE(Log::Contains(LogLevel::Error,
                            "\"scenes/Yard.json\": object \"Yard/Cart 2/Wheels\": override: no such object in the "
                            "copy of \"templates/Cart.json\""));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "check-scenes: 1 file(s) with errors"));
}
