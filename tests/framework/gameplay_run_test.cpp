// The real "GamePlay" scene played headless by run scripts, as the zorn
// executable does: a win of level 3 and a loss of level 2 by time, checked
// in the save file afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/services/application.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "gameplay_run.h"

using engine::Log;
using engine::LogLevel;
using game::GameManager;

namespace {

class GameplayRun : public frameworktest::GameplayRun {
 protected:
  game::SaveData Saved() const {
    game::SaveData record;
    std::string why;
    EXPECT_TRUE(game::ReadSaveJson(frameworktest::ReadText(SavePath()), record, why)) << why;
    return record;
  }
  void ExpectNoWarnings() const {
    for (const auto& l : Log::Lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
  }
};

TEST_F(GameplayRun, WinsLevelThreeThenLosesLevelTwoByTime) {
  // Progress so far: level 3 unlocked, 100 coins (a save file the game wrote).
  game::SaveData::Instance = std::make_unique<game::SaveData>();
  game::SaveData::Instance->Level = 3;
  game::SaveData::Instance->Coins = 100;
  game::Zorn_SaveLoad::SaveProgress();

  ASSERT_EQ(Run(3, "win_level3.txt"), app::kExitOk);
  ExpectNoWarnings();
  EXPECT_TRUE(Log::Contains("Game Load Successful --> " + SavePath().string()));
  EXPECT_TRUE(Log::Contains("Show Ad Called ----------> Sequence ID : 1 | Scene : Game Play - Level : 3"));
  EXPECT_TRUE(Log::Contains("Run ended after 750 frames in scene \"LevelSelection\""));
  // Level 4 unlocked; 4 x 50 + 2 x (50 + 80) coins for the six kills.
  EXPECT_EQ(Saved().Level, 4);
  EXPECT_EQ(Saved().Coins, 100 + 460);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 4);
  // The next-level action asked for the reward box and the level selection
  // took the request when it opened.
  EXPECT_FALSE(GameManager::Instance().Ammobox);

  ASSERT_EQ(Run(2, "lose_level2_by_time.txt"), app::kExitOk);
  ExpectNoWarnings();
  EXPECT_EQ(GameManager::Instance().GameStatus, GameManager::kLoose);
  EXPECT_EQ(GameManager::Instance().Objectives, 1);
  // Asked for when pausing and at the end of the failure sequence.
  EXPECT_EQ(Log::Count("Show Ad Called ----------> Sequence ID : 1 | Scene : Game Play - Level : 2"), 2u);
  EXPECT_EQ(Log::Count("Ad service: interstitial shown for placement 1"), 2u);
  EXPECT_EQ(Saved().Level, 4);
  EXPECT_EQ(Saved().Coins, 560);
}

}  // namespace
