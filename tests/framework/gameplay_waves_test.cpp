// The wave-survival level of the real "GamePlay" scene: level 5 with "Game
// Type" 2 swaps its story enemies for three spawners driven by a wave
// manager, with the wave lines on the HUD; any other game type leaves the
// level and the HUD as they were.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/prefs.h"
#include "engine/widgets/text.h"
#include "framework/game_manager.h"
#include "framework_test.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace {

// Loads level 5 of the scene once per game type and compares scene objects, HUD texts and trace
// records after one second and again after thirty more. The game type goes into the prefs and the
// level into the game manager before the load, then Play steps the world and the trace file opened
// in SetUp is read back. The cases share one world and one trace file, so each ends by closing and
// reopening the trace.
class GameplayWaves : public frameworktest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(runTrace.Open("gameplay-waves-trace"));
  }
  void TearDown() override {
    FrameworkTest::TearDown();
  }
  // Adding one half before the cast rounds to the nearest frame, so a product just below a whole
  // number loses none: Play(30) runs 1800 frames.
  void Play(float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) w.Frame(1.0f / 60);
  }
  // A path that finds nothing and an object without a Text component both give "(hidden)".
  std::string TextAt(const char* path) {
    engine::GameObject* o = w.Find(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(hidden)";
  }
  engine::World w;
  testsupport::RunTraceFile runTrace;
};

TEST_F(GameplayWaves, GameTypeTwoTurnsLevelFiveIntoWavesWithTheirHudLines) {
  struct Case {
    int gameType;
    bool waves;
  } cases[] = {{2, true}, {0, false}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("game type " + std::to_string(c.gameType));
    engine::Prefs::SetInt("Game Type", c.gameType);
    game::GameManager::Instance().CurrentLevel = 5;
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
    Play(1);
    EXPECT_EQ(w.Find("Levels/Level 5/Wave Survival") != nullptr, c.waves);
    // Type 1 expects neither the waves nor the story enemies; only type 0 keeps the enemies.
    EXPECT_EQ(w.Find("Levels/Level 5/Enemies") != nullptr, c.gameType == 0);
    if (c.waves) {
      EXPECT_EQ(TextAt("Canvas/HUD/Wave Text"), "Wave 1 - Remaining : 4");
      EXPECT_EQ(TextAt("Canvas/HUD/Wave Text Shadow"), "Wave 1 - Remaining : 4");
      EXPECT_EQ(TextAt("Canvas/HUD/Warmup Text"), "Warmup Time : 29");
    } else {
      EXPECT_EQ(TextAt("Canvas/HUD/Wave Text"), "(hidden)");
      EXPECT_EQ(TextAt("Canvas/HUD/Warmup Text"), "(hidden)");
    }
    Play(30);
    engine::trace::EndFrame();
    const auto lines = testsupport::ReadTrace(runTrace.path());
    const auto started = testsupport::OfKind(lines, "wave_started");
    std::map<std::string, int> made;
    // Only the number of distinct spawners is checked below, not how many NPCs each one made.
    for (const auto& l : testsupport::OfKind(lines, "npc_spawned")) ++made[l["spawner"]];
    if (c.waves) {
      ASSERT_EQ(started.size(), 1u);
      EXPECT_EQ(started[0]["npcs"], 4);
      EXPECT_EQ(made.size(), 3u) << "every gate let its first NPC go";
      EXPECT_EQ(TextAt("Canvas/HUD/Warmup Text"), "INCOMING WAVE");
    } else {
      EXPECT_TRUE(started.empty());
      EXPECT_TRUE(made.empty());
    }
    // The next case reads a trace of its own.
    runTrace.Close();
    ASSERT_TRUE(runTrace.Reopen());
  }
}

}  // namespace
