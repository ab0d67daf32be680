// The first two screens of a launch: the consent dialog with its
// "IsFirsttime" preference across launches, and the splash screen that sets
// up the run and opens the main menu.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "screen_test.h"

using engine::Prefs;
using game::GameManager;

namespace {

struct ConsentCase {
  const char* button;
  int storedAfter;           // "IsFirsttime" in the data folder after the first launch
  bool dialogOnSecondLaunch;
};
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.button; }

class Consent : public frontendtest::ScreenTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(Consent, AnswerDecidesWhetherTheDialogShowsAtTheNextLaunch) {
  const ConsentCase& c = GetParam();
  Open("Consent");
  ASSERT_TRUE(Active("Canvas/Dialog"));
  Run(5);
  EXPECT_EQ(Scene(), "Consent");  // the dialog waits for an answer
  ASSERT_TRUE(Click(std::string("Canvas/Dialog/") + c.button));
  w.Frame(1.0f / 60);
  EXPECT_EQ(Scene(), "SplashScreen");

  // The next launch reads the preference store afresh from the same folder.
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("IsFirsttime", 0), c.storedAfter);
  Open("Consent");
  if (c.dialogOnSecondLaunch) {
    EXPECT_EQ(Scene(), "Consent");
    EXPECT_TRUE(Active("Canvas/Dialog"));
  } else {
    // Never shown: the first frame went straight on to the splash screen.
    EXPECT_EQ(Scene(), "SplashScreen");
  }
}

INSTANTIATE_TEST_SUITE_P(Frontend, Consent,
                         ::testing::Values(ConsentCase{"Yes", 1, false}, ConsentCase{"No", 0, true}));

class Splash : public frontendtest::ScreenTest {};

TEST_F(Splash, SetsUpTheRunAndTheAdServiceThenOpensTheMainMenuAfterItsPause) {
  // Left over from a paused game, and consent refused at the last launch.
  engine::AudioSystem::Of(w);
  engine::AudioListener::SetPause(true);
  engine::Time::SetTimeScale(0);
  Prefs::SetInt("IsFirsttime", 0);

  Open("SplashScreen");
  EXPECT_EQ(engine::Application::sleepTimeout(), engine::Application::kNeverSleep);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_TRUE(GameManager::Instance().Initialized);
  ASSERT_TRUE(game::SaveData::Instance);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
  engine::AdService* ads = engine::AdService::Instance();
  ASSERT_TRUE(ads);
  EXPECT_TRUE(ads->initialized());
  EXPECT_TRUE(ads->userConsent());  // on every launch, whatever the dialog's answer

  Run(2.9);
  EXPECT_EQ(Scene(), "SplashScreen");
  Run(0.2);
  EXPECT_EQ(Scene(), "MainMenu");
  // The service survived the load and served the menu's entry ads.
  EXPECT_EQ(engine::AdService::Instance(), ads);
  EXPECT_EQ(ads->interstitialsShown(), 1);
  EXPECT_EQ(ads->bannersShowing(), 1u);
}

TEST_F(Splash, ReadsTheSaveFileOncePerRun) {
  // An earlier scene of this run loaded the progress and changed it in memory.
  game::SaveData record;
  record.Coins = 40;
  WriteSave(record);
  game::SaveData::Instance = std::make_unique<game::SaveData>(record);
  game::SaveData::Instance->Coins = 90;
  GameManager::Instance().Initialized = true;

  Open("SplashScreen");
  EXPECT_EQ(game::SaveData::Instance->Coins, 90);
}

}  // namespace
