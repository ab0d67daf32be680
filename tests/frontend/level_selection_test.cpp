// The level selection: which buttons can be pressed, how they are ordered,
// the unlocks and their saving, the reward box, the loading panel with its
// bar, and the ways back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "engine/widgets/slider.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "frontend/screen_flow.h"
#include "frontend/zorn_level_selection.h"
#include "screen_test.h"
#include "support/trace_reader.h"

using engine::Log;
using game::GameManager;
using game::SaveData;
using game::Zorn_LevelSelection;

namespace {

// A level selection made in code: buttons named as given under a panel.
class LevelButtons : public frontendtest::ScreenTest {
 protected:
  // Builds the screen in the order it needs: the save with the reached level and the ad service
  // come first, then the buttons and the component. The single frame at the end lets the screen
  // start and fill LevelButtons, so tests can inspect it straight away.
  Zorn_LevelSelection& Make(const std::vector<std::string>& names, bool locked, int playable, int level = 1) {
    SaveData record;
    record.Level = level;
    WriteSave(record);
    Ads();
    engine::GameObject* panel = w.CreateObject("Levels");
    for (const auto& n : names) w.CreateObject(n, &panel->transform())->AddComponent<engine::Button>();
    screen = w.CreateObject("Screen")->AddComponent<Zorn_LevelSelection>();
    screen->LevelsPanel = panel;
    screen->Locked = locked;
    screen->PlayableLevels = playable;
    screen->LoadingSequence = true;
    w.Frame(1.0f / 60);
    return *screen;
  }
  // Follows the order of LevelButtons, not the order of creation: entry 0 belongs to level 1.
  std::vector<bool> Pressable() const {
    std::vector<bool> out;
    for (const auto& b : screen->LevelButtons) out.push_back(b->interactable);
    return out;
  }
  static std::vector<std::string> Numbered(int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back(std::to_string(i));
    return names;
  }
  // Owned by the world; null until Make has run.
  Zorn_LevelSelection* screen = nullptr;
};

// Locked, the number of pressable buttons is the smaller of `level` and `playable`; open, it is
// `playable` alone. For example, level 10 with 6 playable and 8 buttons gives six that can be
// pressed and two that cannot.
struct PressableCase {
  const char* what;
  bool locked;
  int level;
  int playable;
  int buttons;
  std::vector<bool> pressable;
};
void PrintTo(const PressableCase& c, std::ostream* os) { *os << c.what; }

class LevelButtonsPressable : public LevelButtons, public ::testing::WithParamInterface<PressableCase> {};

TEST_P(LevelButtonsPressable, FollowTheLevelReachedAndThePlayableLevels) {
  const PressableCase& c = GetParam();
  Make(Numbered(c.buttons), c.locked, c.playable, c.level);
  EXPECT_EQ(Pressable(), c.pressable);
}

INSTANTIATE_TEST_SUITE_P(
    Frontend, LevelButtonsPressable,
    ::testing::Values(
        PressableCase{"locked, level 1", true, 1, 6, 6, {true, false, false, false, false, false}},
        PressableCase{"locked, level 3", true, 3, 6, 6, {true, true, true, false, false, false}},
        PressableCase{"locked, level beyond the playable ones", true, 10, 6, 8,
                      {true, true, true, true, true, true, false, false}},
        PressableCase{"open, whatever was reached", false, 1, 6, 8, {true, true, true, true, true, true, false, false}},
        PressableCase{"open, three playable", false, 1, 3, 4, {true, true, true, false}}));

// The save starts at level 1, so the video must raise it to 2, enable the second button at once
// and write the new level to the file.
TEST_F(LevelButtons, ARewardedVideoOpensTheNextLevelAndSavesIt) {
  Make(Numbered(6), true, 6);
  // Started after Make, so the trace holds only what the unlock itself causes.
  StartTrace();
  WatchRewardedVideo();
  const auto unlocks = testsupport::OfKind(TraceLines(), "screen_unlock");
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(unlocks[0]["what"], "next_level");
  EXPECT_EQ(unlocks[0]["level"], 2);
  EXPECT_EQ(Pressable(), (std::vector<bool>{true, true, false, false, false, false}));
  EXPECT_EQ(Saved().Level, 2);
  w.Frame(1.0f / 60);
  EXPECT_TRUE(Ads().IsRewardedVideoAvailable(4));  // the next one was asked for
}

// The saved level becomes 10 although only 6 levels are playable here, so PlayableLevels must
// still hold back buttons 7 and 8.
TEST_F(LevelButtons, UnlockAllSavesAndLeavesTheButtonsBeyondThePlayableLevelsDisabled) {
  Make(Numbered(8), true, 6);
  StartTrace();
  screen->UnlockAll();
  const auto unlocks = testsupport::OfKind(TraceLines(), "screen_unlock");
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(unlocks[0]["what"], "all_levels");
  EXPECT_EQ(unlocks[0]["level"], 10);
  EXPECT_EQ(Pressable(), (std::vector<bool>{true, true, true, true, true, true, false, false}));
  const SaveData saved = Saved();
  EXPECT_EQ(saved.Level, 10);
  EXPECT_TRUE(saved.UnlockAllLevels);
  // Unlocking the levels must not unlock the guns as well.
  EXPECT_FALSE(saved.UnlockAllGuns);
}

TEST_F(LevelButtons, UnlockEverythingSavesEveryUnlockAndEndsAds) {
  Make(Numbered(6), true, 6);
  StartTrace();
  screen->UnlockEverything();
  const auto unlocks = testsupport::OfKind(TraceLines(), "screen_unlock");
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(unlocks[0]["what"], "everything");
  const SaveData saved = Saved();
  EXPECT_EQ(saved.Level, 10);
  EXPECT_TRUE(saved.UnlockAllLevels && saved.UnlockAllGuns && saved.UnlockAll && saved.UnlockAllChar);
  EXPECT_TRUE(saved.RemoveAds);
  // Comparing whole vectors checks their lengths too: five guns and three characters.
  EXPECT_EQ(saved.Guns, std::vector<bool>(5, true));
  EXPECT_EQ(saved.Characters, std::vector<bool>(3, true));
  // The buttons wait for the next visit.
  EXPECT_EQ(Pressable(), (std::vector<bool>{true, false, false, false, false, false}));
}

// The buttons are made in reverse order. Sorting the names as text would give 1, 10, 2; by number
// it is 1, 2, 10. The level is the place in that order, so the button named "10" starts level 3.
TEST_F(LevelButtons, AreOrderedByTheNumberInTheirNamesAndStartTheLevelOfTheirPlace) {
  Make({"10", "2", "1"}, false, 6);
  const std::pair<const char*, int> clicks[] = {{"Levels/1", 1}, {"Levels/2", 2}, {"Levels/10", 3}};
  for (const auto& [path, level] : clicks) {
    ASSERT_TRUE(Click(path));
    EXPECT_EQ(GameManager::Instance().CurrentLevel, level) << path;
  }
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
}

// "Bonus" sits between the two numbered buttons to show that it takes no place: "2" still starts
// level 2.
TEST_F(LevelButtons, AButtonNotNamedByANumberIsReportedAndLeftOut) {
  Make({"1", "Bonus", "2"}, false, 6);
  EXPECT_EQ(screen->LevelButtons.size(), 2u);
  EXPECT_TRUE(Log::Contains(engine::LogLevel::Error,
                            "Level button \"Levels/Bonus\" is not named by its level number; it is left out of the level list"));
  ASSERT_TRUE(Click("Levels/2"));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
}

// The value is not scaled: 0.45 stays 0.45 and 0.89 stays 0.89, then the bar jumps to 1 at 0.9. It
// needs no fixture, since ShowLoadProgress is given the load and the slider directly.
TEST(LoadProgress, TheBarReadsFullOnceTheLoadReportsNineTenths) {
  engine::World w;
  auto* bar = w.CreateObject("Bar")->AddComponent<engine::Slider>();
  const std::pair<float, float> cases[] = {{0, 0}, {0.45f, 0.45f}, {0.89f, 0.89f}, {0.9f, 1}, {1, 1}};
  for (const auto& [progress, shown] : cases) {
    engine::AsyncLoad load;
    load.progress = progress;
    game::ShowLoadProgress(&load, bar);
    EXPECT_FLOAT_EQ(bar->value(), shown) << progress;
  }
}

// ---- the shipped screen ----

class LevelSelection : public frontendtest::ScreenTest {};

// "Unlock All Levels" depends on `levels` alone. "Unlock Everything" stays while one of the flags
// is missing: with guns and all set but not levels it is still shown, and among these cases it
// goes only when the three are set.
struct UnlockButtonsCase {
  bool levels, guns, all;
  bool unlockAllShown, everythingShown;
};
void PrintTo(const UnlockButtonsCase& c, std::ostream* os) {
  *os << "levels " << c.levels << " guns " << c.guns << " all " << c.all;
}

class LevelSelectionUnlockButtons : public frontendtest::ScreenTest,
                                    public ::testing::WithParamInterface<UnlockButtonsCase> {};

TEST_P(LevelSelectionUnlockButtons, HideOnceTheirUnlocksAreDone) {
  const UnlockButtonsCase& c = GetParam();
  SaveData record;
  record.UnlockAllLevels = c.levels;
  record.UnlockAllGuns = c.guns;
  record.UnlockAll = c.all;
  // Written before the scene opens, because the screen decides about its buttons as it starts.
  WriteSave(record);
  Open("LevelSelection");
  EXPECT_EQ(Active("Canvas/Unlock All Levels"), c.unlockAllShown);
  EXPECT_EQ(Active("Canvas/Unlock Everything"), c.everythingShown);
}

INSTANTIATE_TEST_SUITE_P(Frontend, LevelSelectionUnlockButtons,
                         ::testing::Values(UnlockButtonsCase{false, false, false, true, true},
                                           UnlockButtonsCase{true, false, false, false, true},
                                           UnlockButtonsCase{true, true, false, false, true},
                                           UnlockButtonsCase{false, true, true, true, true},
                                           UnlockButtonsCase{true, true, true, false, false}));

TEST_F(LevelSelection, TheRewardBoxShowsOneGiftForItsTimeAndGrantsIt) {
  const char* items[] = {"Grenade", "Coins"};
  const std::string box = "Canvas/Reward Box";
  int grenades = 0, others = 0;
  std::vector<std::string> drawn;
  StartTrace();
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    engine::Random::Seed(seed);
    GameManager::Instance().Gernade = 0;
    GameManager::Instance().Ammobox = true;
    Open("LevelSelection");
    const int coinsBefore = game::SaveData::Instance->Coins;
    EXPECT_FALSE(GameManager::Instance().Ammobox);  // taken
    EXPECT_TRUE(Active(box));
    auto shown = [&] {
      std::vector<std::string> out;
      for (const char* i : items)
        if (Active(box + "/Box/" + i)) out.push_back(i);
      return out;
    };
    Run(2.1);
    EXPECT_TRUE(shown().empty());
    Run(0.2);
    const auto gift = shown();
    ASSERT_EQ(gift.size(), 1u) << "seed " << seed;
    drawn.push_back(gift[0]);
    const bool grenade = gift[0] == "Grenade";
    EXPECT_EQ(GameManager::Instance().Gernade, grenade ? 1 : 0) << gift[0];
    // The coin gift pays, is saved and shows at once.
    const int coins = coinsBefore + (grenade ? 0 : 100);
    EXPECT_EQ(Saved().Coins, coins) << gift[0];
    EXPECT_EQ(Get<Zorn_LevelSelection>("Level Selection")->coins->text, std::to_string(coins));
    // Every gift shows its picture, not a plain square.
    EXPECT_TRUE(Get<engine::Image>(box + "/Box/" + gift[0])->sprite) << gift[0];
    (grenade ? grenades : others)++;
    Run(1.0);
    EXPECT_EQ(shown(), gift);
    Run(0.3);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(Active(box));
  }
  EXPECT_GT(grenades, 0);
  EXPECT_GT(others, 0);
  // Each draw is in the trace: the gift shown, its place in the list, the grenades it left.
  const auto gifts = testsupport::OfKind(TraceLines(), "screen_gift");
  ASSERT_EQ(gifts.size(), drawn.size());
  for (size_t i = 0; i < gifts.size(); ++i) {
    EXPECT_EQ(gifts[i]["item"], drawn[i]);
    EXPECT_EQ(gifts[i]["index"] == 0, drawn[i] == "Grenade");
    EXPECT_EQ(gifts[i]["grenades"], drawn[i] == "Grenade" ? 1 : 0);
  }
}

// 4 s is longer than the whole sequence of a requested box, so a late opening would have been
// noticed.
TEST_F(LevelSelection, WithoutTheRequestTheBoxStaysShut) {
  Open("LevelSelection");
  Run(4);
  EXPECT_FALSE(Active("Canvas/Reward Box"));
  EXPECT_EQ(GameManager::Instance().Gernade, 0);
}

// Notes the bar's value after every frame's updates, until its scene goes.
struct BarWatcher : engine::Component {
  static constexpr const char* kTypeName = "BarWatcher";
  // A Ref rather than a plain pointer, so that LateUpdate can test whether the slider is still
  // there once its scene is unloaded.
  engine::Ref<engine::Slider> bar;
  // Belongs to the test. It must be set before the next frame, because LateUpdate uses it without
  // a check as soon as the bar exists.
  std::vector<float>* seen = nullptr;
  // A value is added only when it differs from the last one noted, so the list holds changes, not
  // frames: 0, 0, 0.45 becomes 0, 0.45.
  void LateUpdate() override {
    if (engine::Slider* b = bar.get(); b && (seen->empty() || seen->back() != b->value())) seen->push_back(b->value());
  }
};

TEST_F(LevelSelection, ALevelButtonShowsTheLoadingPanelAndTheBarFollowsTheLoad) {
  Open("LevelSelection");
  std::vector<float> seen;
  auto* watcher = w.CreateObject("Watcher")->AddComponent<BarWatcher>();
  watcher->bar = Get<engine::Slider>("Canvas/Loading/Bar");
  watcher->seen = &seen;
  // The sound must be silent beforehand, or the check after the click would prove nothing.
  ASSERT_FALSE(Get<engine::AudioSource>("Sounds/Click")->isPlaying());
  ASSERT_TRUE(Click("Canvas/Levels/1"));
  EXPECT_TRUE(Active("Canvas/Loading"));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
  EXPECT_TRUE(Get<engine::AudioSource>("Sounds/Click")->isPlaying());
  // The panel is up for about three seconds before the load moves the bar; until then the only
  // value seen is 0.
  Run(2.9);
  EXPECT_EQ(Scene(), "LevelSelection");
  EXPECT_EQ(seen, std::vector<float>{0.0f});
  EXPECT_TRUE(RunUntilScene("PlayerSelection", 1));
  // Halfway when read, then full from the moment the load reports 0.9, before the new scene is in.
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.45f, 1.0f}));
}

// No save is written here, so only the first level is open. Click returns false for a button that
// cannot be pressed, and the loading panel stays away.
TEST_F(LevelSelection, LockedLevelButtonsCannotBePressed) {
  Open("LevelSelection");
  EXPECT_TRUE(Interactable("Canvas/Levels/1"));
  EXPECT_FALSE(Click("Canvas/Levels/2"));
  EXPECT_FALSE(Active("Canvas/Loading"));
}

struct BackCase {
  const char* platform;
  bool key;       // the device Back key, else the Back button
  // The test looks 0.1 s before and 0.1 s after this moment. With 2 the selection is still up at
  // 1.9 s and the menu is in by 2.1 s; with 0.1 the first look comes right after the key press.
  double within;  // seconds until the main menu is in
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.platform << (c.key ? " Back key" : " Back button"); }

class LevelSelectionBack : public frontendtest::ScreenTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(LevelSelectionBack, LeavesForTheMainMenu) {
  const BackCase& c = GetParam();
  // Set before the scene opens, so the screen sees this platform from its first frame.
  engine::Application::SetPlatform(c.platform);
  Open("LevelSelection");
  if (c.key) engine::Input::SetKey("Escape", true);
  else ASSERT_TRUE(Click("Canvas/Back"));
  Run(c.within - 0.1);
  EXPECT_EQ(Scene(), "LevelSelection");
  Run(0.2);
  EXPECT_EQ(Scene(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Frontend, LevelSelectionBack,
                         ::testing::Values(BackCase{"Android", true, 0.1}, BackCase{"Android", false, 2},
                                           BackCase{"Linux", false, 2}));

TEST_F(LevelSelection, OneBackPressOnAndroidOpensTheMainMenuAndNothingMore) {
  engine::Application::SetPlatform("Android");
  Open("LevelSelection");
  engine::Input::SetKey("Escape", true);
  ASSERT_TRUE(RunUntilScene("MainMenu", 1));
  Run(0.1);  // a short press is still held as the menu opens
  engine::Input::SetKey("Escape", false);
  Run(0.1);
  EXPECT_FALSE(Active("Canvas/Exit Dialogue"));
  // The next press is the menu's own.
  engine::Input::SetKey("Escape", true);
  Run(0.05);
  EXPECT_TRUE(Active("Canvas/Exit Dialogue"));
}

// Relies on the default platform not being Android. 3 s is longer than the 2 s that the Back
// button takes, so a delayed exit would show too.
TEST_F(LevelSelection, TheBackKeyDoesNothingOffAndroid) {
  Open("LevelSelection");
  engine::Input::SetKey("Escape", true);
  Run(3);
  EXPECT_EQ(Scene(), "LevelSelection");
}

}  // namespace
