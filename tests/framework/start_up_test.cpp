// The first-use start-up of a run, from the splash scene, and the launch options.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "framework/game_manager.h"
#include "framework/game_startup.h"
#include "framework/launch_options.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "framework_test.h"

using engine::Log;
using frameworktest::ReadText;
using frameworktest::WriteText;
using game::GameManager;
using game::SaveData;

namespace {
constexpr const char* kResetWarning = "Save file modification detected, Resetting your progress !";
using StartUp = frameworktest::FrameworkTest;

void EditCoins(const std::filesystem::path& file, int coins) {
  auto j = nlohmann::ordered_json::parse(ReadText(file));
  j["Coins"] = coins;
  WriteText(file, j.dump(2));
}
}  // namespace

TEST_F(StartUp, TheSplashSceneLoadsTheSaveFileOncePerRun) {
  engine::World w;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("SplashScreen"));
  EXPECT_FALSE(GameManager::Instance().Initialized);  // on the first frame, not while loading
  w.Frame(1.0f / 60);
  EXPECT_TRUE(GameManager::Instance().Initialized);
  ASSERT_TRUE(SaveData::Instance);
  ASSERT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_TRUE(Log::Contains("New Game Creation Successful --> " + SavePath().string()));

  // Later scenes of the same run leave the file alone, even a changed one.
  EditCoins(SavePath(), 777);
  const std::string edited = ReadText(SavePath());
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("SplashScreen"));
  for (int i = 0; i < 3; ++i) w.Frame(1.0f / 60);
  EXPECT_EQ(ReadText(SavePath()), edited);
  EXPECT_FALSE(Log::Contains(kResetWarning));

  // The next run checks it and resets the edited progress.
  GameManager::ResetForTests();
  SaveData::ResetForTests();
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("SplashScreen"));
  w.Frame(1.0f / 60);
  EXPECT_EQ(Log::Count(kResetWarning), 1u);
  EXPECT_EQ(SaveData::Instance->Coins, 0);
  EXPECT_TRUE(Log::Contains("Game Load Successful --> " + SavePath().string()));
}

TEST_F(StartUp, AnotherScreensStartUpReadsTheProgressOfAnEarlierRun) {
  game::InitializeGameOnce();
  SaveData::Instance->Coins = 300;
  SaveData::Instance->UnlockAllLevels = true;
  game::Zorn_SaveLoad::SaveProgress();

  GameManager::ResetForTests();
  SaveData::ResetForTests();
  game::InitializeGameOnce();
  EXPECT_EQ(SaveData::Instance->Coins, 300);
  EXPECT_TRUE(SaveData::Instance->UnlockAllLevels);
  // Once initialised, a further start-up keeps the record in memory as it is.
  SaveData::Instance->Coins = 301;
  game::InitializeGameOnce();
  EXPECT_EQ(SaveData::Instance->Coins, 301);
}

TEST_F(StartUp, LaunchOptionsSetTheLevelAndPlayerOnlyWhenGiven) {
  struct Case {
    int level, player, wantLevel, wantPlayer;
  };
  const Case cases[] = {{0, 0, 1, 1}, {3, 2, 3, 2}, {-1, 4, 1, 4}, {6, 0, 6, 1}};
  for (const Case& c : cases) {
    GameManager::ResetForTests();
    game::ApplyLaunchOptions(c.level, c.player);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, c.wantLevel) << c.level;
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, c.wantPlayer) << c.player;
  }
}
