// The game as a player first meets it: runs of the executable from a fresh
// data folder through the front-end screens, checked through their trace
// and the save file they leave.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/core/process_state.h"
#include "engine/services/prefs.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "frontend_test.h"
#include "support/trace_reader.h"

using game::GameManager;
using nlohmann::json;
using testsupport::ExpectInOrder;
using testsupport::OfKind;

namespace {

class MenuRun : public frontendtest::FrontendTest {
 protected:
  // No scene given: the run opens at the first scene of the build.
  std::vector<json> Run(const std::string& script) {
    app::RunOptions o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.assetsDir = std::string(ZORN_SOURCE_DIR) + "/assets";
    o.script = std::string(ZORN_SOURCE_DIR) + "/tests/fixtures/gameplay_runs/" + script;
    o.trace = (dataDir / "trace.jsonl").string();
    engine::ResetProcessState();
    EXPECT_EQ(app::RunHeadless(o), app::kExitOk);
    return testsupport::ReadTrace(o.trace);
  }
  static std::vector<std::string> Field(const std::vector<json>& lines, const char* key) {
    std::vector<std::string> out;
    for (const json& l : lines) out.push_back(l.value(key, ""));
    return out;
  }
  static void ExpectOnlyInfo(const std::vector<json>& lines) {
    for (const json& l : OfKind(lines, "log")) EXPECT_EQ(l["level"], "info") << l["text"];
  }
};

TEST_F(MenuRun, FromAFreshDataFolderThroughEveryScreenIntoLevelOneAndWinIt) {
  const auto lines = Run("menus_to_level1_win.txt");
  ExpectOnlyInfo(lines);
  EXPECT_EQ(Field(OfKind(lines, "screen"), "name"),
            (std::vector<std::string>{"Consent", "SplashScreen", "MainMenu", "LevelSelection", "PlayerSelection",
                                      "CharacterSelection"}));
  ExpectInOrder(lines, {"screen Consent", "screen_panel Canvas/Dialog", "screen_button Canvas/Dialog/Yes",
                        "screen_panel Canvas/Dialog", "scene SplashScreen", "save load", "ad Initialize",
                        "scene MainMenu", "ad ShowInterstitial", "ad ShowBanner", "screen_button Canvas/Play",
                        "scene LevelSelection", "ad ShowInterstitial", "screen_button Canvas/Levels/1",
                        "screen_panel Canvas/Loading", "scene PlayerSelection", "ad HideBanner",
                        "ad LoadRewardedVideo", "screen_button Canvas/Play", "screen_panel Canvas/Loading",
                        "scene CharacterSelection", "screen_button Canvas/Play", "screen_panel Canvas/Loading",
                        "scene GamePlay", "level_start", "level_end won", "ad ShowInterstitial", "script quit"});
  // The dialog showed, then went with the answer; every loading panel came up.
  const auto panels = OfKind(lines, "screen_panel");
  ASSERT_EQ(panels.size(), 5u);
  EXPECT_EQ(panels[0]["open"], true);
  EXPECT_EQ(panels[1]["open"], false);
  for (size_t i = 2; i < 5; ++i) EXPECT_EQ(panels[i]["open"], true);

  // The splash screen's ad service served every screen after it.
  const auto ads = OfKind(lines, "ad");
  for (const json& a : ads) EXPECT_NE(a.value("result", ""), "not_initialised") << a.dump();
  EXPECT_EQ(ads[0]["op"], "Initialize");
  EXPECT_EQ(ads[0]["consent"], true);
  std::vector<int> placements;
  for (const json& a : ads)
    if (a["op"] == "ShowInterstitial") placements.push_back(a["placement"]);
  EXPECT_EQ(placements, (std::vector<int>{2, 3, 1}));  // main menu, level selection, end of level 1

  const auto start = OfKind(lines, "level_start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["level"], 1);
  EXPECT_EQ(start[0]["character"], 1);

  // Consent kept; level 2 unlocked and saved; the first level pays no coins.
  engine::Prefs::Reload();
  EXPECT_EQ(engine::Prefs::GetInt("IsFirsttime"), 1);
  const game::SaveData saved = Saved();
  EXPECT_EQ(saved.Level, 2);
  EXPECT_EQ(saved.Coins, 0);
  EXPECT_TRUE(OfKind(lines, "coins").empty());
}

TEST_F(MenuRun, WeaponsFromTheMainMenuBoughtWithRewardedVideosAndSavedAtOnce) {
  const auto lines = Run("menus_buy_a_weapon.txt");
  ExpectOnlyInfo(lines);
  EXPECT_EQ(Field(OfKind(lines, "screen"), "name"),
            (std::vector<std::string>{"Consent", "SplashScreen", "MainMenu", "PlayerSelection", "CharacterSelection",
                                      "PlayerSelection", "CharacterSelection"}));
  // Three videos of 200 coins, then the SMG for 500, each saved as it happened.
  const auto coins = OfKind(lines, "coins");
  ASSERT_EQ(coins.size(), 4u);
  const int balances[][2] = {{0, 200}, {200, 400}, {400, 600}, {600, 100}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(coins[i]["old"], balances[i][0]);
    EXPECT_EQ(coins[i]["new"], balances[i][1]);
    EXPECT_EQ(coins[i]["cause"], i < 3 ? "rewarded_video" : "purchase");
  }
  ExpectInOrder(lines, {"coins", "save write", "coins", "save write", "coins", "save write", "coins", "save write",
                        "screen_purchase SMG"});
  const auto bought = OfKind(lines, "screen_purchase");
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0]["screen"], "PlayerSelection");
  EXPECT_EQ(bought[0]["entry"], 1);
  EXPECT_EQ(bought[0]["name"], "SMG");
  EXPECT_EQ(bought[0]["price"], 500);
  EXPECT_EQ(bought[0]["balance"], 100);
  // Opened from the main menu the weapon screen goes on without the loading
  // panel; after Back, the second way on shows it on both screens.
  ExpectInOrder(lines, {"screen_button Canvas/Weapons", "scene PlayerSelection", "screen_button Canvas/Play",
                        "scene CharacterSelection", "screen_button Canvas/Back", "scene PlayerSelection",
                        "screen_button Canvas/Play", "screen_panel Canvas/Loading", "scene CharacterSelection",
                        "screen_button Canvas/Play", "screen_panel Canvas/Loading", "scene GamePlay"});
  EXPECT_EQ(OfKind(lines, "screen_panel").size(), 4u);  // the consent dialog shown and gone, the two loading panels
  EXPECT_EQ(OfKind(lines, "level_start")[0]["character"], 1);

  engine::Prefs::Reload();
  EXPECT_FALSE(engine::Prefs::HasKey("IsFirsttime"));  // refused: asked again next time
  const game::SaveData saved = Saved();
  EXPECT_EQ(saved.Coins, 100);
  EXPECT_EQ(saved.Guns, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(saved.Characters, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(GameManager::Instance().selection);
}

TEST_F(MenuRun, AWeaponBoughtInTheMenusIsCarriedIntoTheLevelAndOneNotBoughtIsNot) {
  const auto lines = Run("menus_buy_a_weapon.txt");
  const auto setup = OfKind(lines, "level_setup");
  ASSERT_EQ(setup.size(), 1u);
  EXPECT_EQ(setup[0]["level"], 1);
  EXPECT_EQ(setup[0]["guns"], "T T F F F");
  // Five taps of the next-weapon button go round what the player carries:
  // the SMG bought, the bow and grenades every character has, the pistol;
  // never the assault rifle nor the others not bought.
  std::vector<std::string> hits;
  for (const json& l : OfKind(lines, "script"))
    if (l["action"] == "tap" && l["t"].get<double>() > setup[0]["t"].get<double>()) hits.push_back(l["hit"]);
  EXPECT_EQ(hits, std::vector<std::string>(5, "Canvas/HUD/Controls 1/Next Weapon"));
  std::vector<std::string> round;
  for (const json& s : OfKind(lines, "weapon_selected")) round.push_back(s["name"]);
  EXPECT_EQ(round, (std::vector<std::string>{"Pistol", "SMG", "Bow", "Grenade", "Pistol", "SMG"}));
}

}  // namespace
