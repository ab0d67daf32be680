// The mission glue of the shipped "GamePlay" scene: each level set up by the
// character's level manager (coins, spawn, objective text, the extra
// controls and the mission display from level 3 on, the mission weapon's
// button locked there), the weapons a saved game owns carried into a level
// and played with through the screen's buttons, and level 4's vest.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "player/script_driver.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"
#include "weapons/weapon_behavior.h"

using nlohmann::json;
using testsupport::OfKind;

namespace {

// The level manager's objective texts, entry n - 1 for level n.
const char* const kObjectives[] = {"Learn the ropes on the training fields", "Take down the enemy radio",
                                   "Bring the downed pilot home", "Sweep the village and get out", "Hold the hill",
                                   "Find the commander and escape"};

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameplayGlue : public ::testing::Test {
 protected:
  void Load(int level, int coins = 0, std::vector<bool> guns = {true, false, false, false, false}) {
    game::GameManager::Instance().CurrentLevel = level;
    game::GameManager::Instance().Initialized = true;
    game::SaveData::Instance = std::make_unique<game::SaveData>();
    game::SaveData::Instance->Coins = coins;
    game::SaveData::Instance->Guns = std::move(guns);
    engine::Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
    ASSERT_TRUE(trace.Open("GameplayGlue"));
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
    testsupport::Frames(w, 2);
  }
  engine::GameObject& Get(const std::string& path) {
    engine::GameObject* o = w.FindByPath(path);
    EXPECT_TRUE(o) << path;
    static engine::GameObject* none = nullptr;
    return o ? *o : *none;
  }
  std::vector<json> Lines() {
    trace.Close();
    return testsupport::ReadTrace(trace.path());
  }

  engine::World w;
  testsupport::RunTraceFile trace;
};

struct SetupCase {
  int level;
  int character;  // the rig the level places (from 1)
  bool mission;   // extra controls and mission display shown, mission weapon locked
  bool drop = false;  // the level opens with a parachute drop holding the rig
};

class GameplayLevelSetup : public GameplayGlue, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(GameplayLevelSetup, TheCharactersLevelManagerSetsTheLevelUp) {
  const SetupCase& c = GetParam();
  Load(c.level, 730);
  const std::string rig = "Players/Player " + std::to_string(c.character);
  const std::string controls = "Canvas/HUD/Controls " + std::to_string(c.character);
  if (c.drop) {
    // Held by the drop, the rig and its level manager come in at the landing.
    EXPECT_FALSE(Get(rig).activeInHierarchy());
    EXPECT_TRUE(OfKind(Lines(), "level_setup").empty());
    return;
  }
  ASSERT_TRUE(Get(rig).activeInHierarchy());

  EXPECT_EQ(Get("Canvas/HUD/Mission/Coins/Value").GetComponent<engine::Text>()->text, "730");
  EXPECT_EQ(Get("Canvas/HUD/Mission/Objective").GetComponent<engine::Text>()->text, kObjectives[c.level - 1]);
  EXPECT_EQ(Get("Canvas/HUD/Mission").activeSelf(), c.mission);
  EXPECT_EQ(Get(controls + "/Weapons").activeSelf(), c.mission);
  engine::GameObject& missionWeapon = Get(controls + "/Inventory/Mission Weapon");
  EXPECT_EQ(missionWeapon.GetComponent<engine::Image>()->enabled(), !c.mission);
  EXPECT_EQ(missionWeapon.GetComponent<engine::Button>()->interactable, !c.mission);
  // At the level's spawn, where the level controller put it too.
  const engine::Vector3 at = Get(rig).transform().position();
  const engine::Vector3 spawn = Get("Levels/Level " + std::to_string(c.level) + "/Spawn").transform().position();
  EXPECT_NEAR(at.x, spawn.x, 0.05);
  EXPECT_NEAR(at.z, spawn.z, 0.05);

  const auto setups = OfKind(Lines(), "level_setup");
  ASSERT_EQ(setups.size(), 1u) << "the other characters' managers never ran";
  EXPECT_EQ(setups[0]["level"], c.level);
  EXPECT_EQ(setups[0]["hud"], c.mission);
  EXPECT_EQ(setups[0]["guns"], "T F F F F");
}

INSTANTIATE_TEST_SUITE_P(Levels, GameplayLevelSetup,
                         ::testing::Values(SetupCase{1, 1, false}, SetupCase{2, 1, false}, SetupCase{3, 1, true},
                                           SetupCase{4, 1, true}, SetupCase{5, 2, true}, SetupCase{6, 1, true, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// The grenades a level starts with (the reward box's gift, the store's)
// go to the character the level gives control, not always to the first.
TEST_F(GameplayGlue, GrenadesGoToTheCharacterInControl) {
  const struct {
    int level, character;
  } cases[] = {{1, 1}, {5, 2}};
  for (const auto& c : cases) {
    game::GameManager::Instance().Gernade = 7;
    Load(c.level);
    game::GameManager::Instance().Gernade = 0;
    for (int i = 1; i <= 3; ++i) {
      const std::string grenade =
          "Players/Player " + std::to_string(i) + "/Camera Object/Weapon Rig/Weapon Pivot/Grenade";
      auto* weapon = Get(grenade).GetComponent<game::WeaponBehavior>();
      ASSERT_TRUE(weapon) << grenade;
      if (i == c.character) EXPECT_EQ(weapon->ammo, 7) << "level " << c.level << ": " << grenade;
      else EXPECT_NE(weapon->ammo, 7) << "level " << c.level << ": " << grenade;
    }
    EXPECT_TRUE(Get("Canvas/HUD/GrenadeBtn").activeSelf()) << "level " << c.level;
    trace.Close();
  }
}

// Level 3 places a second character at "Spawn B"; switched in during the
// level, it keeps that place and the level's display, and carries its own
// copies of the weapons the save owns.
TEST_F(GameplayGlue, ACharacterSwitchedInLaterCarriesItsWeaponsAndStaysWhereItWasPlaced) {
  Load(3, 0, {true, true, false, false, false});
  engine::GameObject& second = Get("Players/Player 2");
  ASSERT_FALSE(second.activeSelf());
  const engine::Vector3 placed = second.transform().position();
  const engine::Vector3 spawnB = Get("Levels/Level 3/Spawn B").transform().position();
  ASSERT_NEAR(placed.x, spawnB.x, 0.05);
  ASSERT_NEAR(placed.z, spawnB.z, 0.05);
  ASSERT_TRUE(Get("Canvas/HUD/Debug/Switch To Player 2").GetComponent<engine::Button>()->Click());
  testsupport::Frames(w, 3);
  ASSERT_TRUE(second.activeSelf());
  const engine::Vector3 at = second.transform().position();
  EXPECT_NEAR(at.x, spawnB.x, 0.05) << "not moved to the level's own spawn";
  EXPECT_NEAR(at.z, spawnB.z, 0.05);
  const char* const kPivot = "/Camera Object/Weapon Rig/Weapon Pivot/";
  EXPECT_TRUE(Get(std::string("Players/Player 2") + kPivot + "SMG").GetComponent<game::WeaponBehavior>()->haveWeapon);
  EXPECT_FALSE(Get(std::string("Players/Player 2") + kPivot + "Assault Rifle").GetComponent<game::WeaponBehavior>()->haveWeapon);
  EXPECT_TRUE(Get("Canvas/HUD/Mission").activeSelf());
  EXPECT_EQ(OfKind(Lines(), "level_setup").size(), 1u) << "the level is set up once";
}

// Level 4's vest, in the shed, walked into by sticks alone (after the
// guards are dealt with): five seconds off the "Player" tag and layer 11,
// and the armour bar drained to nothing in 200 frames, never refilled.
TEST_F(GameplayGlue, LevelFoursVestWalkedIntoTakesThePlayerOffItsTagForFiveSecondsAndDrainsTheBar) {
  engine::Random::Seed(0);  // as a run of the executable
  ASSERT_TRUE(engine::Input::LoadDefaultBindings());
  Load(4);
  engine::GameObject& player = Get("Players/Player 1/Player");
  engine::GameObject& bar = Get("Canvas/HUD/Mission/Armour");
  auto* fill = bar.GetComponent<engine::Image>();
  ASSERT_FALSE(bar.activeSelf());
  zorn_test::ScriptDriver driver(w, Slurp(testsupport::FixturePath("gameplay_runs/pick_vest_level4_by_play.txt")));

  // Frame by frame from here: when the tag left and came back, and the bar.
  int frame = 0, vestAt = -1, tagBackAt = -1, barGoneAt = -1;
  bool layerFollowedTag = true, refilled = false;
  float lastFill = 1;
  for (; frame < 64 * 60; ++frame) {
    w.Frame(1.0f / 60);
    const bool off = player.tag == "Untagged";
    if (off && vestAt < 0) vestAt = frame;
    if (vestAt >= 0 && !off && tagBackAt < 0) tagBackAt = frame;
    layerFollowedTag = layerFollowedTag && player.layer() == (off ? 0 : 11);
    if (vestAt >= 0) {
      refilled = refilled || fill->fillAmount() > lastFill;
      lastFill = fill->fillAmount();
      if (!bar.activeSelf() && barGoneAt < 0) barGoneAt = frame;
    }
  }
  ASSERT_GE(vestAt, 0) << "the vest was never taken";
  EXPECT_TRUE(layerFollowedTag) << "layer 0 exactly while untagged, 11 otherwise";
  EXPECT_NEAR(tagBackAt - vestAt, 5 * 60, 1) << "frames off the tag";
  EXPECT_EQ(barGoneAt - vestAt, 200) << "0.005 a frame from the frame after the vest's";
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
  EXPECT_FALSE(refilled);
  EXPECT_FALSE(Get("Levels/Level 4/Village/Vest").activeSelf());

  const auto lines = Lines();
  const auto picks = OfKind(lines, "mission_pickup");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0]["item"], "vest");
  EXPECT_EQ(picks[0]["object"], "Levels/Level 4/Village/Vest");
  EXPECT_EQ(picks[0]["by"], "Players/Player 1/Player");
  // Walked in: no send, click or body moved by hand on the way.
  for (const json& l : OfKind(lines, "script")) {
    const std::string action = l["action"];
    EXPECT_TRUE(action == "axis" || action == "press" || action == "release") << l.dump();
  }
}

// A saved game the game wrote, owning the pistol and the assault rifle
// (Guns true, false, true, false, false), played in level 3 through the
// screen's buttons: the two are carried, the SMG is not.
TEST(GameplayCarriedWeapons, ASavedGameLoadsWithTheWeaponsItOwnsAndNoOthers) {
  const std::filesystem::path data = testsupport::UniqueTempPath("zorn-carried-data");
  const std::filesystem::path save = testsupport::FixturePath("saves/rifle_bought/SavedGame.json");
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  std::filesystem::copy_file(save, data / "SavedGame.json");
  app::RunOptions o;
  o.headless = true;
  o.scene = "GamePlay";
  o.level = 3;
  o.dataDir = data.string();
  o.assetsDir = ZORN_SOURCE_DIR "/assets";
  o.script = testsupport::FixturePath("gameplay_runs/level3_saved_weapons.txt");
  o.trace = (data / "trace.jsonl").string();
  engine::ResetProcessState();
  ASSERT_EQ(app::RunHeadless(o), app::kExitOk);
  const auto lines = testsupport::ReadTrace(o.trace);

  std::vector<std::string> saves;
  for (const json& s : OfKind(lines, "save")) saves.push_back(s["op"].get<std::string>() + " " + s["outcome"].get<std::string>());
  EXPECT_EQ(saves, std::vector<std::string>{"load loaded"}) << "read as it is, not reset";
  EXPECT_EQ(Slurp(data / "SavedGame.json"), Slurp(save));
  const auto setup = OfKind(lines, "level_setup");
  ASSERT_EQ(setup.size(), 1u);
  EXPECT_EQ(setup[0]["guns"], "T F T F F");
  EXPECT_EQ(setup[0]["coins"], 200);

  const char* const kControls = "Canvas/HUD/Controls 1/";
  std::vector<std::string> hits;
  for (const json& l : OfKind(lines, "script"))
    if (l["action"] == "tap") hits.push_back(l["hit"]);
  EXPECT_EQ(hits, (std::vector<std::string>{std::string(kControls) + "Weapons", std::string(kControls) + "Inventory/Mission Weapon",
                                            std::string(kControls) + "Inventory/Assault Rifle", std::string(kControls) + "Weapons",
                                            std::string(kControls) + "Inventory/SMG", std::string(kControls) + "Next Weapon"}));
  // The rifle from the panel; the SMG asked for in vain; the next weapon
  // after the rifle is the bow, past the three not bought.
  std::vector<std::string> selected;
  for (const json& s : OfKind(lines, "weapon_selected"))
    selected.push_back(s["name"].get<std::string>() + " " + s["reason"].get<std::string>());
  EXPECT_EQ(selected, (std::vector<std::string>{"Pistol start", "Assault Rifle panel", "Bow next"}));
  std::filesystem::remove_all(data);
}

}  // namespace
