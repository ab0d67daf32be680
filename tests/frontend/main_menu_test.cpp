// The main menu: the save it loads itself, its entry ads and their
// switches, the Back key, the reset of progress, the two ways on, and the
// web addresses it opens.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "engine/services/screen_fader.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "frontend/build_settings.h"
#include "frontend/zorn_main_menu.h"
#include "screen_test.h"
#include "support/trace_reader.h"
#include "support/temp_assets.h"

using engine::Log;
using game::GameManager;
using game::SaveData;

namespace {

class MainMenu : public frontendtest::ScreenTest {};

TEST_F(MainMenu, AddCoinsByNameSaturatesAFloatBeyondTheIntegers) {
  // `send "Main Menu" AddCoins 3e9`: the argument is a float past the int
  // range. It saturates rather than wrapping to nothing; a number that is no
  // number is refused.
  struct Case {
    float amount;
    int coins;
  };
  for (const Case c : {Case{3e9f, 2147483647}, Case{-3e9f, 0}, Case{NAN, 1000}}) {
    SaveData record;
    record.Coins = 1000;
    WriteSave(record);
    SaveData::Instance.reset();
    GameManager::Instance().Initialized = false;
    Open("MainMenu");
    At("Main Menu")->Call("AddCoins", engine::MessageArg(c.amount));
    EXPECT_EQ(Saved().Coins, c.coins) << c.amount;
    EXPECT_EQ(SaveData::Instance->Coins, c.coins) << c.amount;
  }
}

// No start-up screen runs before the menu here, and WriteSave drops the record from memory once
// the file is written. Level 3 and the label's 750 can therefore only have come from the file,
// through the menu's own load.
TEST_F(MainMenu, OpenedFirstItLoadsTheSaveItself) {
  SaveData record;
  record.Coins = 750;
  record.Level = 3;
  WriteSave(record);
  Open("MainMenu");
  EXPECT_TRUE(GameManager::Instance().Initialized);
  EXPECT_TRUE(Log::Contains("Game Load Successful --> " + SavePath().string()));
  EXPECT_EQ(SaveData::Instance->Level, 3);
  EXPECT_EQ(TextAt("Canvas/Top/Coins"), "750");
  EXPECT_FALSE(Active("Canvas/Help"));
  EXPECT_FALSE(Active("Canvas/Exit Dialogue"));
}

// One row of the entry-ad table. The flag requested is the expected answer for the interstitial
// and the banner alike, so a row cannot ask for one without the other.
struct EntryAdsCase {
  const char* what;
  bool removeAds;
  bool sessionAd;
  bool requested;
};
// GoogleTest finds this by argument lookup and prints the row's words in a failure instead of its
// raw bytes.
void PrintTo(const EntryAdsCase& c, std::ostream* os) { *os << c.what; }

class MainMenuEntryAds : public frontendtest::ScreenTest, public ::testing::WithParamInterface<EntryAdsCase> {};

TEST_P(MainMenuEntryAds, AreAnInterstitialAndABannerUnlessAdsAreOff) {
  const EntryAdsCase& c = GetParam();
  SaveData record;
  record.RemoveAds = c.removeAds;
  WriteSave(record);
  // Both switches must be in place before Open, because the menu asks for its ads while it opens.
  // RemoveAds travels through the save file, whereas SessionAd lives only in the GameManager and
  // is set there directly.
  GameManager::Instance().SessionAd = c.sessionAd;
  // The service is made before the scene, so the menu's first requests already find one that has
  // been initialised.
  engine::AdService& ads = Ads();
  Open("MainMenu");
  // The log shows whether the menu asked, and the counters below show whether the service really
  // put something up. In the two rows without ads, neither may show a trace.
  EXPECT_EQ(Log::Contains("Show Ad Called ----------> Sequence ID : 2 | Scene : Main Menu"), c.requested);
  EXPECT_EQ(Log::Contains("Show Banner Called ---------->"), c.requested);
  EXPECT_EQ(ads.interstitialsShown(), c.requested ? 1 : 0);
  EXPECT_EQ(ads.bannersShowing(), c.requested ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Frontend, MainMenuEntryAds,
                         ::testing::Values(EntryAdsCase{"ads on", false, false, true},
                                           EntryAdsCase{"ads removed for good", true, false, false},
                                           EntryAdsCase{"ad-free session", false, true, false}));

struct BackKeyCase {
  const char* platform;
  bool keyDown;
  bool exitShown;
};
void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.platform << (c.keyDown ? " Back held" : " no key"); }

class MainMenuBackKey : public frontendtest::ScreenTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(MainMenuBackKey, ShowsTheExitPanelOnAndroidOnly) {
  const BackKeyCase& c = GetParam();
  // This replaces the Linux default from SetUp. TearDown puts Linux back, so the choice does not
  // reach the next test.
  engine::Application::SetPlatform(c.platform);
  Open("MainMenu");
  // The key changes only after the menu has had its opening frame, and Run then supplies the
  // frames in which the menu can read it.
  engine::Input::SetKey("Escape", c.keyDown);
  Run(0.1);
  EXPECT_EQ(Active("Canvas/Exit Dialogue"), c.exitShown);
  EXPECT_EQ(Scene(), "MainMenu");
}

// The Linux row holds the same key as the first one, which proves that the platform decides and
// not the key alone.
INSTANTIATE_TEST_SUITE_P(Frontend, MainMenuBackKey,
                         ::testing::Values(BackKeyCase{"Android", true, true}, BackKeyCase{"Android", false, false},
                                           BackKeyCase{"Linux", true, false}));

// The record is filled with progress and purchases, so equality with a default SaveData shows that
// bought things such as RemoveAds go too.
TEST_F(MainMenu, ResetLeavesANewGameAndTheLabelUntilItIsRefreshed) {
  SaveData record;
  record.Level = 5;
  record.Coins = 900;
  record.RemoveAds = true;
  record.UnlockAllGuns = true;
  record.Guns.assign(5, true);
  record.Characters.assign(3, true);
  WriteSave(record);
  Open("MainMenu");
  ASSERT_EQ(TextAt("Canvas/Top/Coins"), "900");

  Get<game::Zorn_MainMenu>("Main Menu")->ResetSaveData();
  SaveData fresh;
  SaveData saved = Saved();
  // The saved hash is checked for its length and then dropped. The fresh record was never written,
  // so only the progress fields should take part in the comparison.
  EXPECT_EQ(saved.hashOfSaveData->size(), 64u);
  saved.hashOfSaveData.reset();
  EXPECT_EQ(saved, fresh);
  // The record in memory must carry the same hash as the file, or the two would have drifted apart
  // during the reset.
  EXPECT_EQ(*SaveData::Instance->hashOfSaveData, *Saved().hashOfSaveData);
  // ResetSaveData leaves the label alone. It still reads 900 until UpdateCoins draws it again from
  // the new record.
  EXPECT_EQ(TextAt("Canvas/Top/Coins"), "900");
  Get<game::Zorn_MainMenu>("Main Menu")->UpdateCoins();
  EXPECT_EQ(TextAt("Canvas/Top/Coins"), "0");
}

// Unlike the test above, nothing here calls UpdateCoins. The Yes button as wired in the scene has
// to reset the save, refresh the label and close its dialogue, and each of the three is checked.
TEST_F(MainMenu, TheShippedResetDialogResetsAndRefreshes) {
  SaveData record;
  record.Coins = 900;
  WriteSave(record);
  Open("MainMenu");
  ASSERT_TRUE(Click("Canvas/Open Settings"));
  ASSERT_TRUE(Click("Canvas/Settings/Reset Progress"));
  ASSERT_TRUE(Click("Canvas/Reset Dialogue/Yes"));
  EXPECT_EQ(Saved().Coins, 0);
  EXPECT_EQ(TextAt("Canvas/Top/Coins"), "0");
  EXPECT_FALSE(Active("Canvas/Reset Dialogue"));
}

struct WayOnCase {
  const char* button;
  const char* scene;
  bool selection;  // the weapon screen knows it was opened from the menu
};
void PrintTo(const WayOnCase& c, std::ostream* os) { *os << c.button; }

class MainMenuWayOn : public frontendtest::ScreenTest, public ::testing::WithParamInterface<WayOnCase> {};

TEST_P(MainMenuWayOn, FadesOutWaitsTwoSecondsAndLoads) {
  const WayOnCase& c = GetParam();
  Open("MainMenu");
  ASSERT_TRUE(Click(c.button));
  // The flag is read straight after the click, while the menu is still up, so it is set by the
  // button and not by the screen that follows.
  EXPECT_EQ(GameManager::Instance().selection, c.selection);
  Run(1.0);
  EXPECT_FLOAT_EQ(engine::ScreenFader::Instance().alpha(), 1.0f);  // covered
  Run(0.9);
  EXPECT_EQ(Scene(), "MainMenu");
  Run(0.2);
  EXPECT_EQ(Scene(), c.scene);
  Run(1.1);
  EXPECT_FLOAT_EQ(engine::ScreenFader::Instance().alpha(), 0.0f);  // uncovered in the new scene
}

INSTANTIATE_TEST_SUITE_P(Frontend, MainMenuWayOn,
                         ::testing::Values(WayOnCase{"Canvas/Play", "LevelSelection", false},
                                           WayOnCase{"Canvas/Weapons", "PlayerSelection", true}));

TEST_F(MainMenu, ItsOfferWallEndsAdsForTheRestOfTheRun) {
  engine::AdService& ads = Ads();
  Open("MainMenu");
  ASSERT_EQ(ads.bannersShowing(), 1u);
  EXPECT_FALSE(Active("Canvas/Offer Wall"));
  ASSERT_TRUE(Click("Canvas/No Ads Offer"));
  Run(0.05);
  // No video ready: the press asks for one and grants nothing.
  ASSERT_TRUE(Click("Canvas/Offer Wall/Watch"));
  EXPECT_FALSE(ads.rewardedVideoPlaying());
  Run(0.05);
  ASSERT_TRUE(Click("Canvas/Offer Wall/Watch"));
  ASSERT_TRUE(ads.rewardedVideoPlaying());
  // The reward waits for the video's end, as the ad service reports it.
  EXPECT_FALSE(GameManager::Instance().SessionAd);
  EXPECT_EQ(ads.bannersShowing(), 1u);
  ads.CompleteRewardedVideo();
  EXPECT_TRUE(GameManager::Instance().SessionAd);
  EXPECT_EQ(ads.bannersShowing(), 0u);
  EXPECT_FALSE(Active("Canvas/Offer Wall"));
  EXPECT_FALSE(Saved().RemoveAds);  // for this run only
  Log::Clear();
  Open("LevelSelection");
  EXPECT_FALSE(Log::Contains("Show Ad Called"));
}

TEST_F(MainMenu, RemoveAdsIsSavedAtOnce) {
  Open("MainMenu");
  // Tracing starts after the menu is open, so the one unlock counted below belongs to the click.
  StartTrace();
  ASSERT_TRUE(Click("Canvas/Remove Ads"));
  EXPECT_TRUE(Saved().RemoveAds);
  const auto unlocks = testsupport::OfKind(TraceLines(), "screen_unlock");
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(unlocks[0]["what"], "remove_ads");
}

// ---- web addresses ----

struct AddressCase {
  const char* what;
  // This address also serves as the privacy policy in the settings the test writes.
  const char* storePage;
  const char* packageId;
  const char* opened;  // the address handed to the opener, or null when refused
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.what; }

class WebAddresses : public frontendtest::FrontendTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(WebAddresses, OnlyHttpAndHttpsAddressesAreOpened) {
  const AddressCase& c = GetParam();
  testsupport::TempAssets assets;
  // The JSON is joined from plain pieces without escaping, so a new row must not contain a quote
  // or a backslash.
  assets.Write(game::BuildSettings::kAsset, std::string("{\"packageId\": \"") + c.packageId +
                                                "\", \"storePage\": \"" + c.storePage +
                                                "\", \"privacyPolicy\": \"" + c.storePage + "\", \"terms\": \"\"}");
  engine::World w;
  auto* menu = w.CreateObject("Menu")->AddComponent<game::Zorn_MainMenu>();
  Log::Clear();
  menu->ShowRateUs();
  if (c.opened) {
    EXPECT_TRUE(Log::Contains("Open URL: " + std::string(c.opened)));
  } else {
    for (const auto& l : Log::Lines()) EXPECT_EQ(l.text.find("Open URL"), std::string::npos) << l.text;
    EXPECT_FALSE(Log::Lines().empty());  // and it said why
  }
  Log::Clear();
  menu->OpenTerms();  // left empty in the settings
  EXPECT_TRUE(Log::Contains(engine::LogLevel::Warning, "No address for the terms in the build settings"));
}

INSTANTIATE_TEST_SUITE_P(
    Frontend, WebAddresses,
    ::testing::Values(
        AddressCase{"https page", "https://store.example/details", "com.studio.game",
                    "https://store.example/details?id=com.studio.game"},
        AddressCase{"page with a query", "http://store.example/d?hl=en", "game_1", "http://store.example/d?hl=en&id=game_1"},
        AddressCase{"script address", "javascript:alert(1)", "com.studio.game", nullptr},
        AddressCase{"local file", "file:///etc/passwd", "com.studio.game", nullptr},
        AddressCase{"identifier that adds to the query", "https://store.example/details", "a&b=c", nullptr}));

// A plain test can share the parameterised fixture as long as it never calls GetParam.
TEST_F(WebAddresses, TheShippedSettingsGiveOpenableAddresses) {
  engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  const game::BuildSettings& s = game::BuildSettings::Get();
  for (const std::string& address : {s.StorePageAddress(), s.privacyPolicy, s.terms}) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
    EXPECT_TRUE(engine::Application::IsSafeWebAddress(address)) << address;
  }
  for (const auto& l : Log::Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
  // The path is put back by hand. The checks above are EXPECTs, so this line is reached even when
  // an address fails.
  engine::Application::SetAssetsPath("assets");
}

TEST_F(WebAddresses, ABadSettingsFileIsNamedAndOpensNothing) {
  testsupport::TempAssets assets;
  // The text lacks its closing brace, so it fails as a whole and the numeric packageId never comes
  // into play. The settings then give an empty store address.
  assets.Write(game::BuildSettings::kAsset, "{\"packageId\": 7");
  Log::Clear();
  EXPECT_TRUE(game::BuildSettings::Get().StorePageAddress().empty());
  EXPECT_TRUE(Log::Contains(engine::LogLevel::Error, "Build settings settings/build.json: not a JSON object"));
}

}  // namespace
