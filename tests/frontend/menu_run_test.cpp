// The game as a player first meets it: a run of the executable from a fresh
// data folder through every front-end screen into level 1, which is won.
#include <gtest/gtest.h>

#include <string>

#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "frontend_test.h"

using engine::Log;
using game::GameManager;

namespace {

class MenuRun : public frontendtest::FrontendTest {
 protected:
  int Run(const std::string& script) {
    app::RunOptions o;
    o.headless = true;  // no scene: the run opens at the first scene of the build
    o.dataDir = dataDir.string();
    o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
    o.script = std::string(ZORN_SOURCE_DIR) + "/tests/fixtures/gameplay_runs/" + script;
    return app::RunHeadless(o);
  }
};

TEST_F(MenuRun, FromAFreshDataFolderThroughEveryScreenIntoLevelOneAndWinIt) {
  ASSERT_EQ(Run("menus_to_level1_win.txt"), app::kExitOk);
  for (const auto& l : Log::Lines()) EXPECT_EQ(l.level, engine::LogLevel::Info) << l.text;
  EXPECT_TRUE(Log::Contains("New Game Creation Successful --> " + SavePath().string()));
  EXPECT_TRUE(Log::Contains("Run ended after 1440 frames in scene \"GamePlay\""));

  // The ad service of the splash screen served every screen after it.
  for (const auto& l : Log::Lines()) EXPECT_EQ(l.text.find("not initialised"), std::string::npos) << l.text;
  EXPECT_EQ(Log::Count("Ad service: initialised, user consent true"), 1u);
  EXPECT_TRUE(Log::Contains("Show Ad Called ----------> Sequence ID : 2 | Scene : Main Menu"));
  EXPECT_TRUE(Log::Contains("Show Banner Called ---------->"));
  EXPECT_TRUE(Log::Contains("Show Ad Called ----------> Sequence ID : 3 | Scene : Level Selection"));
  EXPECT_TRUE(Log::Contains("Hide Banner Called ---------->"));
  EXPECT_TRUE(Log::Contains("Ad service: loading a rewarded video for placement 4"));
  EXPECT_TRUE(Log::Contains("Show Ad Called ----------> Sequence ID : 1 | Scene : Game Play - Level : 1"));

  // Consent kept; level 1 chosen with the first character; level 2 unlocked.
  engine::Prefs::Reload();
  EXPECT_EQ(engine::Prefs::GetInt("IsFirsttime"), 1);
  const GameManager& gm = GameManager::Instance();
  EXPECT_EQ(gm.CurrentLevel, 1);
  EXPECT_EQ(gm.CurrentPlayer, 1);
  EXPECT_EQ(gm.SessionStatus, 1);
  const game::SaveData saved = Saved();
  EXPECT_EQ(saved.Level, 2);
  EXPECT_EQ(saved.Coins, 0);  // the first level pays no coins
}

}  // namespace
