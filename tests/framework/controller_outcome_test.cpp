// The level controller at play: countdown, objectives, the end sequences
// with their summary and coins, and the buttons.
#include <gtest/gtest.h>

#include "controller_test.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"

using engine::Log;
using engine::LogLevel;
using game::GameManager;

namespace {

// Quarter steps are exact in binary, so 2.75 s comes to 11 frames and one more lands on 3 s, which
// lets a test stop just short of a delay.
constexpr float kQuarter = 0.25f;  // long stretches run in quarter seconds

// The lookups run anew at each call, so they still hold after a scene reload. They dereference
// what they find unchecked, so the loaded scene must contain these objects.
class Outcome : public frameworktest::ControllerTest {
 protected:
  const engine::Text& TimerText() const { return *At("Rig/Canvas/HUD/Timer/Text")->GetComponent<engine::Text>(); }
  engine::AudioSource& Fx() const { return *C().FX_AudioSource->GetComponent<engine::AudioSource>(); }
  // Each call reports one finished objective; the one that brings Objectives to zero starts the
  // end sequence.
  void Complete(int times) {
    for (int i = 0; i < times; ++i) GameManager::Instance().TaskComplete();
  }
  // A count, rather than a yes or no, shows whether a level asked for its ad twice.
  size_t AdLines(int level) const {
    return Log::Count("Show Ad Called ----------> Sequence ID : 1 | Scene : Game Play - Level : " +
                      std::to_string(level));
  }
};

// The stretches add up to the whole countdown: the first tick falls in the start-up frame and
// leaves 89 of 90 s, then 60 + 13 + 1 bring it to 15, one second after the pauses to 14, and 13 +
// 1 to zero.
TEST_F(Outcome, CountdownShowsTurnsRedStandsStillWhenPausedAndLosesAtZero) {
  Start("ControllerLevels", 2);  // 1 min 30 s
  EXPECT_EQ(TimerText().text, "01:29");
  Run(60, kQuarter);
  EXPECT_EQ(TimerText().text, "00:29");
  Run(13, kQuarter);
  EXPECT_EQ(TimerText().text, "00:16");
  EXPECT_EQ(TimerText().color, engine::Color::White());
  EXPECT_FALSE(Active("Rig/SFXController/CountDown"));
  Run(1, kQuarter);
  EXPECT_EQ(TimerText().text, "00:15");
  EXPECT_EQ(TimerText().color, engine::Color::Red());
  EXPECT_TRUE(Active("Rig/SFXController/CountDown"));

  GameManager::Instance().PauseTimer();  // the tick still comes and does nothing
  // Game time runs on here, unlike under PauseGame below, so the text would reach 00:10 if the
  // ticks ignored the pause.
  Run(5, kQuarter);
  EXPECT_EQ(TimerText().text, "00:15");
  GameManager::Instance().ResumeTimer();
  C().PauseGame();  // time scale 0: the ticks themselves stand still
  Run(5, kQuarter);
  EXPECT_EQ(TimerText().text, "00:15");
  C().ResumeGame();
  Run(1, kQuarter);
  EXPECT_EQ(TimerText().text, "00:14");
  EXPECT_EQ(TimerText().color, engine::Color::Red());

  Run(13, kQuarter);
  EXPECT_EQ(TimerText().text, "00:01");
  EXPECT_FALSE(GameManager::Instance().GameStatus);
  Run(1, kQuarter);
  EXPECT_EQ(TimerText().text, "00:00");
  EXPECT_EQ(GameManager::Instance().GameStatus, GameManager::kLoose);
  EXPECT_FALSE(Active("Rig/SFXController/CountDown"));
  EXPECT_EQ(TextAt("Rig/Canvas/LevelFailed/Reason/Text"), "Mission failed");  // reason 0
  Run(1.5, kQuarter);
  EXPECT_TRUE(Active("Rig/Canvas/LevelFailed"));
  // The game runs for 2 s after the failure screen before it freezes, time enough for a live
  // countdown to tick past zero.
  Run(5, kQuarter);
  EXPECT_EQ(TimerText().text, "00:00");  // the countdown was cancelled
}

// Each completion lowers Objectives and moves on to the next finish point and instruction, so one
// point is active at a time until the last completion leaves none and starts the end routine.
TEST_F(Outcome, ObjectivesAdvanceFinishPointsAndInstructions) {
  Start("ControllerLevels", 3);
  const char* finish[] = {"Rig/Levels/Level 3/Finish 1", "Rig/Levels/Level 3/Finish 2", "Rig/Levels/Level 3/Finish 3"};
  const char* said[] = {"Find the radio", "Call the base", "Reach the helicopter"};
  for (int done = 0; done < 3; ++done) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Active(finish[i]), i == done) << "after " << done << ", point " << i;
    EXPECT_EQ(TextAt("Rig/Canvas/HUD/Instruction"), said[done]);
    // FinishCount already includes the point on show: after two completions it is 3 while
    // Objectives is down to 1.
    EXPECT_EQ(C().FinishCount, done + 1);
    EXPECT_EQ(GameManager::Instance().Objectives, 3 - done);
    Complete(1);
  }
  for (const char* f : finish) EXPECT_FALSE(Active(f));
  EXPECT_EQ(GameManager::Instance().Objectives, 0);
  EXPECT_TRUE(C().IsRoutineRunning("OnLevelStatus"));
}

// savedLevel may be ahead of the level played, and that decides whether the win unlocks anything.
struct WinCase {
  int level, savedLevel, kills, headshots;
  int levelAfter, coinsAfter;
  const char* screen;
  bool summary;
};

// GoogleTest finds this by argument type and prints the case in words instead of as raw bytes; it
// has to stay in the namespace of the struct.
void PrintTo(const WinCase& c, std::ostream* os) {
  *os << "level " << c.level << " with " << c.kills << " kills";
}

class WinPath : public Outcome, public ::testing::WithParamInterface<WinCase> {};

// Follows one win along its timeline: unlock and save at 0 s, screen and coins at 3 s, freeze and
// ad request at 5 s. Each delay is checked a quarter second early and again on time, so a step
// that comes too soon or too late fails.
TEST_P(WinPath, UnlocksBeforeTheDelayPaysAfterItAndFreezesTwoSecondsLater) {
  const WinCase& c = GetParam();
  Start("ControllerLevels", c.level);
  // Must follow Start, which creates the save record in a fresh run.
  game::SaveData::Instance->Level = c.savedLevel;
  game::Zorn_SaveLoad::SaveProgress();
  GameManager& gm = GameManager::Instance();
  gm.EnemyCount = c.kills;
  gm.HeadshotCount = c.headshots;
  // Objectives is copied into the argument before the first call, so the loop runs the full count
  // although TaskComplete lowers it on the way.
  Complete(gm.Objectives);

  // At once: the next level is unlocked and saved, the music stops, the sound plays.
  EXPECT_EQ(SavedRecord().Level, c.levelAfter);
  EXPECT_EQ(SavedRecord().Coins, 0);
  EXPECT_FALSE(Active("Rig/SFXController/Music"));
  EXPECT_TRUE(Fx().isPlaying());
  EXPECT_TRUE(GameManager::Instance().GameStatus == std::nullopt);

  Run(2.75, kQuarter);  // the win delay is 3 s
  EXPECT_TRUE(Active("Rig/Canvas/HUD"));
  EXPECT_FALSE(Active(c.screen));
  Run(0.25, kQuarter);
  EXPECT_FALSE(Active("Rig/Canvas/HUD"));
  EXPECT_TRUE(Active(c.screen));
  EXPECT_FALSE(Active(std::string(c.screen) == "Rig/Canvas/LevelComplete" ? "Rig/Canvas/FinalComplete"
                                                                           : "Rig/Canvas/LevelComplete"));
  EXPECT_EQ(SavedRecord().Coins, c.coinsAfter);
  // The file and the record in memory are compared separately, so a payout that reached only one
  // of them shows.
  EXPECT_EQ(game::SaveData::Instance->Coins, c.coinsAfter);
  const std::string summary = "Rig/Canvas/LevelComplete/";
  if (c.summary) {
    EXPECT_EQ(TextAt(summary + "TotalReward"), std::to_string(c.coinsAfter));
    EXPECT_FLOAT_EQ(FillAt(summary + "Kills"), c.kills > 0 ? 1 : 0);
    // Whole-number division comes before the cast, so this bar is all or nothing: 2 of 6 expects 0
    // and 2 of 2 expects 1. The check on kills avoids a division by zero.
    EXPECT_FLOAT_EQ(FillAt(summary + "Headshots"), c.kills > 0 ? static_cast<float>(c.headshots / c.kills) : 0);
    EXPECT_FLOAT_EQ(FillAt(summary + "Health"), 150.0f / 200);
    // The figure is random within 5 to 8, so it is bounded first and the bar is then derived from
    // the value drawn: 7 gives 0.7.
    EXPECT_GE(C().rand, 5);
    EXPECT_LE(C().rand, 8);
    EXPECT_FLOAT_EQ(FillAt(summary + "Accuracy"), static_cast<float>(C().rand) / 10);
  } else {
    // Without a summary the reward text stays empty and the bars keep 0.5, so a stray write to
    // them would show.
    EXPECT_EQ(TextAt(summary + "TotalReward"), "");
    for (const char* bar : {"Kills", "Headshots", "Health", "Accuracy"}) EXPECT_FLOAT_EQ(FillAt(summary + bar), 0.5f);
  }
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Run(1.75, kQuarter);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(AdLines(c.level), 0u);
  Run(0.25, kQuarter);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(AdLines(c.level), 1u);
  EXPECT_FALSE(C().IsRoutineRunning("OnLevelStatus"));
}

// A kill pays 50 coins and a head shot 80 on top: the third case gives 2 x 80 + 2 x 50 = 260.
INSTANTIATE_TEST_SUITE_P(
    Controller, WinPath,
    ::testing::Values(
        // 6 kills, 2 of them head shots: 2 x 80 + 6 x 50.
        WinCase{3, 3, 6, 2, 4, 460, "Rig/Canvas/LevelComplete", true},
        WinCase{3, 3, 0, 0, 4, 0, "Rig/Canvas/LevelComplete", true},
        WinCase{3, 3, 2, 2, 4, 260, "Rig/Canvas/LevelComplete", true},
        // An older level unlocks nothing but still pays.
        WinCase{3, 4, 1, 0, 4, 50, "Rig/Canvas/LevelComplete", true},
        // The first level: no summary, no coins.
        WinCase{1, 1, 5, 1, 2, 0, "Rig/Canvas/LevelComplete", false},
        // The last level: the final screen, no summary, no coins.
        WinCase{4, 4, 5, 1, 5, 0, "Rig/Canvas/FinalComplete", false}));

// With reasonBased off, even a valid index such as 1 shows no panel and logs no error.
struct LossCase {
  bool reasonBased;
  int reason;
  bool panel;
  const char* text;
  const char* error;  // "" for none
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << "reason " << c.reason; }

class LossPath : public Outcome, public ::testing::WithParamInterface<LossCase> {};

// Follows one loss: reason, music, sound and HUD change within the call, the failure screen and
// the sound pause come at 1.5 s, the freeze and the ad request at 3.5 s.
TEST_P(LossPath, ShowsTheReasonOrLogsTheMissingOneThenTheFailureScreen) {
  const LossCase& c = GetParam();
  Start("ControllerLevels", 3);
  // Has to come before GameLoose, which settles the reason panel within the call.
  C().ReasonBased = c.reasonBased;
  GameManager::Instance().GameLoose(c.reason);
  // The failure screen above this panel is still hidden, so Active would report false in every
  // case; activeSelf reads the panel's own switch.
  EXPECT_EQ(At("Rig/Canvas/LevelFailed/Reason")->activeSelf(), c.panel);
  EXPECT_EQ(TextAt("Rig/Canvas/LevelFailed/Reason/Text"), c.text);
  if (c.panel) {
    auto* logo = At("Rig/Canvas/LevelFailed/Reason/Logo")->GetComponent<engine::Image>();
    ASSERT_TRUE(logo->sprite);
    EXPECT_EQ(logo->sprite->name, c.reason == 0 ? "Skull" : "Clock");
  }
  EXPECT_EQ(Log::Contains(LogLevel::Error, c.error), *c.error != '\0');
  EXPECT_FALSE(Active("Rig/SFXController/Music"));
  EXPECT_TRUE(Fx().isPlaying());
  EXPECT_FALSE(Active("Rig/Canvas/HUD"));  // at once on a loss

  GameManager::Instance().GameLoose(0);  // refused: no second sequence
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Game loose being called multiple times !"));
  Run(1.25, kQuarter);  // the loss delay is 1.5 s
  EXPECT_FALSE(Active("Rig/Canvas/LevelFailed"));
  EXPECT_FALSE(engine::AudioListener::pause());
  Run(0.25, kQuarter);
  EXPECT_TRUE(Active("Rig/Canvas/LevelFailed"));
  // Sound is paused only with the screen, so the effect started by the loss has the 1.5 s delay to
  // be heard.
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(SavedRecord().Level, 1);  // nothing unlocked
  Run(2, kQuarter);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(AdLines(3), 1u);
  // Neither the finished sequence nor the refused second call may ask for another ad while the
  // game stands frozen.
  Run(5, kQuarter);
  EXPECT_EQ(AdLines(3), 1u);
}

// Only indices 0 and 1 have a reason, so 2 and -1 try just past either end.
INSTANTIATE_TEST_SUITE_P(Controller, LossPath,
                         ::testing::Values(LossCase{true, 1, true, "You were killed", ""},
                                           LossCase{true, 0, true, "Mission failed", ""},
                                           LossCase{true, 2, false, "", "Game over reason for index 2 does not exist !"},
                                           LossCase{true, -1, false, "", "Game over reason for index -1 does not exist !"},
                                           LossCase{false, 1, false, "", ""}));

// Two sequences overlap here, with times counted from the win. The first is due at 3 s for its
// screen and 5 s for its freeze; the loss at 1 s starts the second, due at 2.5 s and 4.5 s.
TEST_F(Outcome, ALossAfterTheWinStartsASecondEndSequence) {
  Start("ControllerLevels", 3);
  game::SaveData::Instance->Level = 3;
  GameManager::Instance().EnemyCount = 2;
  Complete(3);
  Run(1, kQuarter);
  GameManager::Instance().GameLoose(0);  // the player dies during the win delay
  // The check takes the completion road again (its sound included) and a
  // second sequence follows GameStatus to the failure screen.
  EXPECT_EQ(GameManager::Instance().GameStatus, GameManager::kLoose);
  EXPECT_FALSE(Active("Rig/Canvas/HUD"));
  Run(1.5, kQuarter);
  EXPECT_TRUE(Active("Rig/Canvas/LevelFailed"));
  EXPECT_FALSE(Active("Rig/Canvas/LevelComplete"));
  Run(0.5, kQuarter);
  // The first sequence goes on: win screen and coins at 3 s...
  EXPECT_TRUE(Active("Rig/Canvas/LevelComplete"));
  // Two kills at 50 coins, paid by the win although GameStatus already says loss.
  EXPECT_EQ(SavedRecord().Coins, 100);
  EXPECT_EQ(SavedRecord().Level, 4);
  // ...and the second freezes the game at 4.5 s, which holds the first one.
  Run(1.5, kQuarter);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // This line comes from the second sequence; the first would ask for its own ad at 5 s, which
  // game time no longer reaches.
  EXPECT_EQ(AdLines(3), 1u);
  EXPECT_TRUE(Active("Rig/Canvas/LevelFailed"));
  EXPECT_TRUE(Active("Rig/Canvas/LevelComplete"));
}

TEST_F(Outcome, ARepeatedCompletionAfterTheWinPaysTheCoinsOnce) {
  Start("ControllerLevels", 3);
  game::SaveData::Instance->Level = 3;
  GameManager::Instance().EnemyCount = 2;
  Complete(3);
  Run(1, kQuarter);
  GameManager::Instance().TaskComplete();  // one event too many
  // A second paying sequence would be due at 4 s, ahead of the first one's freeze at 5 s, so this
  // run is long enough to expose a double payout of 200.
  Run(6, kQuarter);
  EXPECT_TRUE(Active("Rig/Canvas/LevelComplete"));
  EXPECT_EQ(SavedRecord().Coins, 100);
  EXPECT_EQ(game::SaveData::Instance->Coins, 100);
  EXPECT_EQ(SavedRecord().Level, 4);
}

TEST_F(Outcome, RewardBracketsAreLoggedAndPayNothing) {
  Start("ControllerLevels", 4);  // 1 min, bracket 50..100 of 300 coins
  EXPECT_EQ(TimerText().text, "00:59");
  Run(14, kQuarter);
  EXPECT_EQ(TimerText().text, "00:45");
  Complete(1);
  // The bracket is chosen by the share of time left: 45 of 60 s is 75 %, which lies within
  // 50..100.
  EXPECT_FLOAT_EQ(C().TimePerct, 75);
  EXPECT_TRUE(Log::Contains("Reward # 0-> 300 Coins"));
  EXPECT_EQ(C().reward, 300);
  Run(6, kQuarter);
  EXPECT_EQ(SavedRecord().Coins, 0);
}

TEST_F(Outcome, EveryMatchingBracketLogsEachOfItsRewards) {
  Start("ControllerLevels", 2);  // 90 s; 89 left = 98 %
  Complete(1);
  EXPECT_TRUE(Log::Contains("Reward # 0-> 200 Coins"));
  EXPECT_TRUE(Log::Contains("Reward # 1-> 1 Other"));
  EXPECT_FALSE(Log::Contains("Reward # 0-> 50 Coins"));  // 0..49 does not match
}

TEST_F(Outcome, EventsInALevelWithoutObjectivesOrBracketsAreLogged) {
  Start("FaultNoObjectives", 1);
  Log::Clear();
  GameManager::Instance().TaskComplete();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "No Objectives have been defined in the inspector !"));
  EXPECT_TRUE(C().IsRoutineRunning("OnLevelStatus"));

  // Loaded without Start, so GameManager keeps the level set above; the frame after it lets the
  // new controller start before an event is sent.
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("FaultNoRewards"));
  w.Frame(1.0f / 60);
  // Drops what loading and start-up wrote, so the error below comes from TaskComplete.
  Log::Clear();
  GameManager::Instance().TaskComplete();
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "No rewards have been defined in the inspector !"));
}

TEST_F(Outcome, PauseAndResume) {
  Start("ControllerLevels", 2);
  auto* heli = At("Rig/Heli")->GetComponent<engine::Canvas>();
  C().PauseGame();
  EXPECT_EQ(heli->sortingOrder, 1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(Log::Count("Show Ad Called ----------> Sequence ID : 1 | Scene : Game Play - Level : 2"), 1u);
  // Run measures unscaled time, so it returns even though the time scale is 0.
  Run(3, kQuarter);
  EXPECT_EQ(TimerText().text, "01:29");
  C().ResumeGame();
  EXPECT_EQ(heli->sortingOrder, 0);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  Run(1, kQuarter);
  EXPECT_EQ(TimerText().text, "01:28");
}

TEST_F(Outcome, PausingWithAdsSwitchedOffRequestsNoInterstitial) {
  for (int variant = 0; variant < 2; ++variant) {
    // Also undoes the pause of the round before, since start-up sets the time scale back to 1.
    Start("ControllerLevels", 2);
    Log::Clear();
    if (variant == 0) GameManager::Instance().SessionAd = true;
    else game::SaveData::Instance->RemoveAds = true;
    C().PauseGame();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    for (const auto& l : Log::Lines()) EXPECT_EQ(l.text.find("Show Ad Called"), std::string::npos) << l.text;
    // GameManager outlives the scene, so the flag is cleared to leave RemoveAds as the only switch
    // in the second round.
    GameManager::Instance().SessionAd = false;
  }
}

// The win delay counts game time: 1 s before the pause and 2 s after it make the 3 s, and the 10 s
// in between count for nothing.
TEST_F(Outcome, PauseHoldsTheEndSequence) {
  Start("ControllerLevels", 3);
  Complete(3);
  Run(1, kQuarter);
  C().PauseGame();
  Run(10, kQuarter);
  EXPECT_FALSE(Active("Rig/Canvas/LevelComplete"));
  C().ResumeGame();
  Run(2, kQuarter);
  EXPECT_TRUE(Active("Rig/Canvas/LevelComplete"));
}

TEST_F(Outcome, RetryReloadsTheSceneAndStartsAgain) {
  Start("ControllerLevels", 3);
  GameManager::Instance().GameLoose(1);
  // The screen comes at 1.5 s and the freeze at 3.5 s, so 4 s end in the frozen, silenced state
  // that the retry has to undo.
  Run(4, kQuarter);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  C().RetryLevel();
  EXPECT_TRUE(Active("Rig/Canvas/LoadingScreen"));
  w.Frame(1.0f / 60);  // the load happens at the end of this frame
  w.Frame(1.0f / 60);  // and the new controller starts
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "ControllerLevels");
  EXPECT_FALSE(Active("Rig/Canvas/LoadingScreen"));
  EXPECT_FALSE(Active("Rig/Canvas/LevelFailed"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_FALSE(GameManager::Instance().GameStatus);
  EXPECT_EQ(GameManager::Instance().Objectives, 3);
  EXPECT_EQ(TextAt("Rig/Canvas/HUD/Instruction"), "Find the radio");
}

// A levelAfter equal to level marks the last level, where the scene is expected to stay as it is.
struct NextCase {
  int level;
  int levelAfter;
  bool ammobox;
  const char* scene;  // the scene after the next frame
};

void PrintTo(const NextCase& c, std::ostream* os) { *os << "after level " << c.level; }

class NextLevel : public Outcome, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, MovesOnUnlessThisWasTheLastLevel) {
  const NextCase& c = GetParam();
  Start("ControllerLevels", c.level);
  Complete(GameManager::Instance().Objectives);
  // Passes both the win screen at 3 s and the freeze at 5 s, so the button is used on a frozen
  // game.
  Run(6, kQuarter);
  C().NextLevel();
  EXPECT_EQ(GameManager::Instance().CurrentLevel, c.levelAfter);
  EXPECT_EQ(GameManager::Instance().Ammobox, c.ammobox);
  // The loading screen goes with the level change; after the last level nothing is loaded and it
  // must stay hidden.
  EXPECT_EQ(Active("Rig/Canvas/LoadingScreen"), c.levelAfter != c.level);
  w.Frame(1.0f / 60);
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Controller, NextLevel,
                         ::testing::Values(NextCase{2, 3, false, "GamePlay"}, NextCase{3, 4, true, "GamePlay"},
                                           NextCase{4, 4, false, "ControllerLevels"}));

TEST_F(Outcome, MainMenuLoadsThePreviousScene) {
  Start("ControllerLevels", 1);
  C().MainMenu();
  EXPECT_TRUE(Active("Rig/Canvas/LoadingScreen"));
  w.Frame(1.0f / 60);
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "LevelSelection");
}

// The button's state is settled at start-up, so unlocking does not hide it in the running scene,
// whereas the file has the change before another frame runs.
TEST_F(Outcome, UnlockAllGunsSavesAtOnceAndKeepsTheButtonUntilTheNextStart) {
  Start("ControllerLevels", 1);
  C().UnlockAllGuns();
  const game::SaveData saved = SavedRecord();
  EXPECT_TRUE(saved.UnlockAllGuns);
  EXPECT_EQ(saved.Guns, std::vector<bool>(5, true));
  EXPECT_TRUE(Active("Rig/Canvas/HUD/UnlockAll"));
}

}  // namespace
