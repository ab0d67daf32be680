// A wave group whose total is below 1 would complete an objective every
// frame: the scene load refuses it, naming the file and the field.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "support/temp_assets.h"

using namespace engine;

namespace {

TEST(WaveCountCheck, ATotalBelowOneIsRefusedAndOneIsTaken) {
  struct Case {
    int total;
    bool loads;
  } cases[] = {{0, false}, {-3, false}, {1, true}};
  for (const Case& c : cases) {
    testsupport::TempAssets assets;
    assets.Write("scenes/Wave.json", R"({"objects": [{"name": "Wave", "components": [{"type": "WaveCount", "totalenemy": )" +
                                         std::to_string(c.total) + "}]}]}");
    World w;
    EXPECT_EQ(SceneManager::Of(w).LoadSceneNow("Wave"), c.loads) << c.total;
    bool told = false;
    for (const auto& l : Log::Lines())
      told |= l.level == LogLevel::Error && l.text.find("Wave.json") != std::string::npos &&
              l.text.find("totalenemy must be at least 1") != std::string::npos;
    if (!c.loads) {
      EXPECT_TRUE(told) << c.total;
    }
  }
}

TEST(WaveCountCheck, AGroupWithoutATotalIsRefused) {
  testsupport::TempAssets assets;
  assets.Write("scenes/Wave.json", R"({"objects": [{"name": "Wave", "components": [{"type": "WaveCount"}]}]})");
  World w;
  EXPECT_FALSE(SceneManager::Of(w).LoadSceneNow("Wave"));
}

}  // namespace
