// The weapon and character selection: ownership as the buttons show it,
// buying at the price, coins for rewarded videos, unlocking the list, and
// continuing with the shown entry.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "frontend/selection_screens.h"
#include "screen_test.h"
#include "support/trace_reader.h"

using game::GameManager;
using game::SaveData;

namespace {

// Drives the two shipped selection scenes as a player would: a save is written, a scene opened,
// buttons are clicked, and the widgets, coin balance and saved record are compared with what the
// click should have done. The save goes down before the scene opens, because the screen starts
// from it. Most checks look at both the record and the buttons, since a purchase has to change
// both at once. The ad service, the current record and the game manager outlive a scene, so some
// tests set or clear them by hand. One test needs no scene and builds a screen from bare objects.
class Selection : public frontendtest::ScreenTest {
 protected:
  // Only the coins differ from a default record, so just the first entry is owned. The save and
  // the ad service are both in place before the scene's first frame runs.
  void OpenWith(const char* scene, int coins) {
    SaveData record;
    record.Coins = coins;
    WriteSave(record);
    Ads();
    Open(scene);
  }
  bool Shown(const std::string& path) const { return Active(path); }
};

TEST_F(Selection, AFreshSaveShowsTheFirstWeaponOwned) {
  OpenWith("PlayerSelection", 0);
  EXPECT_TRUE(Interactable("Canvas/Play"));
  EXPECT_FALSE(Shown("Canvas/Buy"));
  // The first entry is shown, so there is nothing before it to browse to.
  EXPECT_FALSE(Shown("Canvas/Previous"));
  EXPECT_TRUE(Shown("Canvas/Next"));
  // Only its model shows, its ratings fill the bars, its name picture shows.
  EXPECT_TRUE(Shown("Display/Pistol"));
  EXPECT_FALSE(Shown("Display/SMG"));
  EXPECT_FLOAT_EQ(FillAt("Canvas/Ratings/Speed"), 0.90f);
  EXPECT_FLOAT_EQ(FillAt("Canvas/Ratings/Reload"), 0.90f);
  auto* name = Get<engine::Image>("Canvas/Name");
  ASSERT_TRUE(name && name->sprite);
  EXPECT_EQ(name->sprite->name, "Pistol");
  // Not everything unlocked yet; the banner hidden and a video asked for.
  EXPECT_TRUE(Shown("Canvas/Unlock All"));
  EXPECT_TRUE(Shown("Canvas/Unlock All Weapons"));
  // Ads() hands back the service that was ready before the scene opened, so these two lines show
  // what the opening screen did with it.
  EXPECT_EQ(Ads().bannersShowing(), 0u);
  EXPECT_TRUE(Ads().IsRewardedVideoAvailable(4));
}

// `buyable` is the expected outcome: it decides whether the button takes the click, what is left
// of the coins and which buttons show afterwards.
struct BuyCase {
  int coins;
  bool buyable;
};
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.coins << " coins"; }

class SelectionBuy : public Selection, public ::testing::WithParamInterface<BuyCase> {};

// Here a balance equal to the price is not enough, unlike in the coin store, which sells at an
// equal balance.
TEST_P(SelectionBuy, NeedsMoreCoinsThanThePriceAndIsSavedAtOnce) {
  const BuyCase& c = GetParam();
  OpenWith("PlayerSelection", c.coins);
  ASSERT_TRUE(Click("Canvas/Next"));  // the SMG, 500 coins
  EXPECT_EQ(TextAt("Canvas/Buy/Price"), "500");
  EXPECT_TRUE(Shown("Canvas/Buy"));
  EXPECT_FALSE(Interactable("Canvas/Play"));
  EXPECT_EQ(Interactable("Canvas/Buy"), c.buyable);
  // Click is taken only when the button can be pressed, so the refused case also proves that the
  // press never reaches the purchase.
  EXPECT_EQ(Click("Canvas/Buy"), c.buyable);
  const SaveData saved = Saved();
  // Guns counts from 0, so the second weapon shown is entry 1.
  EXPECT_EQ(saved.Guns[1], c.buyable);
  EXPECT_EQ(saved.Coins, c.buyable ? c.coins - 500 : c.coins);
  EXPECT_EQ(TextAt("Canvas/Top/Coins"), std::to_string(saved.Coins));
  // The shown entry changes hands without browsing: once bought, Play opens and Buy goes away;
  // refused, both stay as they were.
  EXPECT_EQ(Interactable("Canvas/Play"), c.buyable);
  EXPECT_EQ(Shown("Canvas/Buy"), !c.buyable);
}

// The two sides of the limit: 500 coins against a price of 500 buys nothing and keeps 500, while
// 501 buys and leaves 1.
INSTANTIATE_TEST_SUITE_P(Frontend, SelectionBuy, ::testing::Values(BuyCase{500, false}, BuyCase{501, true}));

TEST_F(Selection, ABuyMessageByNamePaysOnlyWhatTheBalanceCoversAndOnlyOnce) {
  // The buy button follows the balance; "BuyGun" sent by name (a script, an
  // event call) is held to the same rule: nothing bought without the coins,
  // nothing paid twice for an entry owned.
  struct Case {
    int coins;
    bool ownedBefore;
    int coinsAfter;
    bool ownedAfter;
  };
  for (const Case c : {Case{100, false, 100, false}, Case{500, false, 0, true}, Case{600, true, 600, true}}) {
    SaveData record;
    record.Coins = c.coins;
    record.Guns[1] = c.ownedBefore;
    WriteSave(record);
    game::SaveData::Instance.reset();
    GameManager::Instance().Initialized = false;
    Open("PlayerSelection");
    ASSERT_TRUE(Click("Canvas/Next"));  // the SMG, 500 coins
    At("Selection")->Call("BuyGun", {});
    const SaveData saved = Saved();
    EXPECT_EQ(saved.Coins, c.coinsAfter) << c.coins;
    EXPECT_EQ(saved.Guns[1], c.ownedAfter) << c.coins;
    EXPECT_EQ(TextAt("Canvas/Top/Coins"), std::to_string(c.coinsAfter));
  }
}

TEST_F(Selection, ANegativePriceFailsTheLoadNamingTheEntry) {
  game::SaveData::Instance = std::make_unique<SaveData>();
  GameManager::Instance().Initialized = true;
  auto* screen = w.CreateObject("Screen")->AddComponent<game::Zorn_PlayerSelection1>();
  screen->Players.resize(3);
  screen->Players[2].Price = -100;
  EXPECT_EQ(screen->CheckFields(), "Players[2].Price is -100: a price cannot be negative");
  // Were it set after the load, buying it still gives no coins.
  SaveData::Instance->Coins = 2147483647;
  screen->current = 2;
  w.Frame(1.0f / 60);
  screen->BuyCharc();
  EXPECT_EQ(SaveData::Instance->Coins, 2147483647);
  EXPECT_FALSE(SaveData::Instance->Characters.size() > 2 && SaveData::Instance->Characters[2]);
}

// No scene is loaded here, so the test supplies the record and the initialised flag itself before
// the screen's first frame. A list of one entry is both first and last, which must hide both
// browse buttons.
TEST_F(Selection, AOneEntryListShowsNoBrowseButtons) {
  game::SaveData::Instance = std::make_unique<SaveData>();
  GameManager::Instance().Initialized = true;
  engine::GameObject* prev = w.CreateObject("Previous");
  engine::GameObject* next = w.CreateObject("Next");
  auto* screen = w.CreateObject("Screen")->AddComponent<game::Zorn_PlayerSelection1>();
  screen->Selection_UI.PrevBtn = prev;
  screen->Selection_UI.NextBtn = next;
  screen->Players.resize(1);
  w.Frame(1.0f / 60);
  EXPECT_FALSE(prev->activeSelf());
  EXPECT_FALSE(next->activeSelf());
  screen->Next();  // even called from elsewhere, the list has no next entry
  EXPECT_EQ(screen->current, 0);
}

// `pays` is the number of coins one watched video adds on that scene's screen.
struct VideoCase {
  const char* scene;
  int pays;
};
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.scene; }

class SelectionVideo : public Selection, public ::testing::WithParamInterface<VideoCase> {};

// Starting from 100 coins rather than 0 shows that the reward is added to the balance: 300 on the
// weapon screen, 500 on the character screen.
TEST_P(SelectionVideo, PaysItsCoinsAndSavesThemAtOnce) {
  const VideoCase& c = GetParam();
  OpenWith(c.scene, 100);
  ASSERT_TRUE(Click("Canvas/Watch Video"));  // none ready yet: one is asked for
  w.Frame(1.0f / 60);
  ASSERT_TRUE(Click("Canvas/Watch Video"));
  ASSERT_TRUE(Ads().rewardedVideoPlaying());
  Ads().CompleteRewardedVideo();
  EXPECT_EQ(Saved().Coins, 100 + c.pays);
  EXPECT_EQ(TextAt("Canvas/Top/Coins"), std::to_string(100 + c.pays));
}

INSTANTIATE_TEST_SUITE_P(Frontend, SelectionVideo,
                         ::testing::Values(VideoCase{"PlayerSelection", 200}, VideoCase{"CharacterSelection", 400}));

// The ad service survives the change of scene, so a screen that kept listening would be paid too.
// With both listening, the balance would be 200 + 400 = 600 and the subscribers 2.
TEST_F(Selection, AVideoPaysOnlyTheOpenScreen) {
  OpenWith("PlayerSelection", 0);
  // Dropping the record and the flag leaves the second scene nothing in memory from the first, so
  // it begins at the saved 0 coins.
  game::SaveData::Instance.reset();
  GameManager::Instance().Initialized = false;
  Open("CharacterSelection");
  WatchRewardedVideo();
  EXPECT_EQ(Saved().Coins, 400);
  EXPECT_EQ(Ads().completionSubscribers(), 1u);
}

// The video lifts 400 coins to 600, above the price of 500, but the button keeps its state until
// an entry is shown again. Going back and forth makes the screen work it out anew.
TEST_F(Selection, TheBuyButtonFollowsANewBalanceOnlyAfterBrowsing) {
  OpenWith("PlayerSelection", 400);
  ASSERT_TRUE(Click("Canvas/Next"));
  ASSERT_FALSE(Interactable("Canvas/Buy"));
  WatchRewardedVideo();
  EXPECT_EQ(SaveData::Instance->Coins, 600);
  EXPECT_FALSE(Interactable("Canvas/Buy"));
  ASSERT_TRUE(Click("Canvas/Previous"));
  ASSERT_TRUE(Click("Canvas/Next"));
  EXPECT_TRUE(Interactable("Canvas/Buy"));
}

// `weapons` tells which of the two lists the button unlocks, and `traced` is the word the trace
// line must carry for it.
struct UnlockCase {
  const char* scene;
  const char* button;
  bool weapons;
  const char* traced;
};
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.scene << " " << c.button; }

class SelectionUnlock : public Selection, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(SelectionUnlock, OwnsEveryEntryAtOnceAndIsSaved) {
  const UnlockCase& c = GetParam();
  OpenWith(c.scene, 0);
  // Moves to an entry not owned yet, so that Play opening later can only come from the unlock.
  ASSERT_TRUE(Click("Canvas/Next"));
  ASSERT_FALSE(Interactable("Canvas/Play"));
  StartTrace();
  ASSERT_TRUE(Click(c.button));
  // TraceLines closes the trace, so it has to come after the click it is meant to catch.
  const auto unlocks = testsupport::OfKind(TraceLines(), "screen_unlock");
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(unlocks[0]["what"], c.traced);
  EXPECT_EQ(unlocks[0]["screen"], c.scene);
  EXPECT_TRUE(Interactable("Canvas/Play"));
  EXPECT_FALSE(Shown("Canvas/Buy"));
  EXPECT_TRUE(Shown(c.button));  // until the screen opens again
  const SaveData saved = Saved();
  // The flag of the other list is checked too: unlocking weapons must leave characters locked, and
  // the reverse.
  if (c.weapons) {
    EXPECT_TRUE(saved.UnlockAllGuns);
    EXPECT_EQ(saved.Guns, std::vector<bool>(5, true));
    EXPECT_FALSE(saved.UnlockAllChar);
  } else {
    EXPECT_TRUE(saved.UnlockAllChar);
    EXPECT_EQ(saved.Characters, std::vector<bool>(3, true));
    EXPECT_FALSE(saved.UnlockAllGuns);
  }
  // Opening again reads the unlock back. Unlock All has to be gone even in the case that pressed
  // Unlock All Weapons.
  Open(c.scene);
  EXPECT_FALSE(Shown("Canvas/Unlock All"));
}

INSTANTIATE_TEST_SUITE_P(Frontend, SelectionUnlock,
                         ::testing::Values(UnlockCase{"PlayerSelection", "Canvas/Unlock All", true, "all_weapons"},
                                           UnlockCase{"PlayerSelection", "Canvas/Unlock All Weapons", true, "all_weapons"},
                                           UnlockCase{"CharacterSelection", "Canvas/Unlock All", false, "all_characters"}));

struct ContinueCase {
  const char* scene;
  bool fromMainMenu;
  const char* next;
};
void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.scene << (c.fromMainMenu ? " from the main menu" : ""); }

class SelectionContinue : public Selection, public ::testing::WithParamInterface<ContinueCase> {};

// Everything is owned from the start, so Play can be pressed on whichever entry is shown. The save
// is written here directly because OpenWith sets coins only.
TEST_P(SelectionContinue, HandsOverTheShownEntryAndLoadsTheNextScene) {
  const ContinueCase& c = GetParam();
  SaveData record;
  record.Guns.assign(5, true);
  record.Characters.assign(3, true);
  WriteSave(record);
  GameManager::Instance().selection = c.fromMainMenu;
  Open(c.scene);
  ASSERT_TRUE(Click("Canvas/Next"));
  ASSERT_TRUE(Click("Canvas/Next"));
  ASSERT_TRUE(Click("Canvas/Play"));
  // Two steps from entry 0 show entry 2, and the game manager is handed 3: it counts from 1.
  EXPECT_EQ(GameManager::Instance().CurrentPlayer, 3);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
  EXPECT_FALSE(Shown("Display"));
  EXPECT_EQ(Shown("Canvas/Loading"), !c.fromMainMenu);
  // The old scene must still be there after 2.9 s, and the next one must arrive within the
  // following second.
  Run(2.9);
  EXPECT_EQ(Scene(), c.scene);
  EXPECT_TRUE(RunUntilScene(c.next, 1));
}

// The weapon screen leads to the character screen either way; coming from the main menu changes
// only whether the loading panel shows.
INSTANTIATE_TEST_SUITE_P(Frontend, SelectionContinue,
                         ::testing::Values(ContinueCase{"PlayerSelection", false, "CharacterSelection"},
                                           ContinueCase{"PlayerSelection", true, "CharacterSelection"},
                                           ContinueCase{"CharacterSelection", false, "GamePlay"}));

TEST_F(Selection, BackForgetsTheMainMenuWayAndFadesToThePreviousScreen) {
  GameManager::Instance().selection = true;
  OpenWith("CharacterSelection", 0);
  ASSERT_TRUE(Click("Canvas/Back"));
  EXPECT_FALSE(GameManager::Instance().selection);
  Run(1.9);
  EXPECT_EQ(Scene(), "CharacterSelection");
  Run(0.2);
  EXPECT_EQ(Scene(), "PlayerSelection");
}

}  // namespace
