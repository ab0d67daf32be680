// Level definitions as a gameplay scene file describes them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "framework/level_data.h"
#include "framework_test.h"

using engine::GameObject;
using engine::Log;
using frameworktest::LevelBook;
using game::RewardTypes;
using game::Scenes;

namespace {
// Loads scene files by name and checks what the LevelBook component holds afterwards: references,
// numbers, enum values and the defaults of fields left out. Broken scenes must fail with one exact
// log line, and the last test compares the scene names with the project's own build order. SetUp
// points the assets path at the fixture folder before any load, and the build order test replaces
// that path before it reads anything.
class LevelData : public frameworktest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    engine::Application::SetAssetsPath(frameworktest::FixtureAssets());
  }
  // Gives the expected side of the reference checks. Those compare addresses, so a field must
  // refer to the very object in this world, and one with an equal name elsewhere would not do.
  GameObject* At(const char* path) const { return w.FindByPath(path); }
  engine::World w;
};
}  // namespace

TEST_F(LevelData, AGameplaySceneFileDescribesItsLevels) {
  // A failed load logs its reason, so the newest log line is printed as the explanation when this
  // assertion stops the test.
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("LevelBookTwoLevels")) << Log::Lines().back().text;
  const LevelBook* book = w.FindWithTag("GameController")->GetComponent<LevelBook>();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->PreviousScene, Scenes::MainMenu);
  EXPECT_EQ(book->NextScene, Scenes::LevelSelection);

  ASSERT_EQ(book->Players.size(), 2u);
  EXPECT_EQ(book->Players[1].PlayerObject.get(), At("Players/Sniper"));  // inactive objects are referenced too
  EXPECT_EQ(book->Players[1].PlayerControls.get(), At("Canvas/Sniper Controls")->GetComponent<engine::CanvasGroup>());

  const game::Game_Dialogues& ui = book->Game_Elements;
  EXPECT_EQ(ui.GameOverText.get(), At("Canvas/Level Failed/Reason/Text")->GetComponent<engine::Text>());
  EXPECT_EQ(ui.Timer_txt.get(), At("Canvas/Timer/Text")->GetComponent<engine::Text>());
  EXPECT_FALSE(ui.GameExit);  // null and "" are no reference
  EXPECT_FALSE(ui.HelpScreen);

  const game::SFX_Objects& sfx = book->SFX_Elements;
  ASSERT_EQ(sfx.BGMusicLoops.size(), 2u);
  EXPECT_EQ(sfx.BGMusicLoops[1].get(), At("SFXController/Battle"));
  ASSERT_TRUE(sfx.LevelFailedSFX);
  EXPECT_EQ(sfx.LevelFailedSFX->path, "audio/LevelFailed");
  EXPECT_FLOAT_EQ(sfx.LevelFailedSFX->length, 1.5f);

  // Level n is entry n - 1.
  ASSERT_EQ(book->Levels.size(), 2u);
  const game::Level_Data& one = book->Levels[0];
  EXPECT_EQ(one.LevelObject.get(), At("Levels/Level 1"));
  EXPECT_EQ(one.PrimaryPlayer.SpawnPoint->position().z, 2);
  ASSERT_EQ(one.Objectives.size(), 2u);
  EXPECT_EQ(one.Objectives[0].FinishPoint.get(), At("Levels/Level 1/Gate"));
  EXPECT_FALSE(one.Objectives[1].FinishPoint);  // an objective without a finish point
  EXPECT_EQ(one.Objectives[1].Instruction, "Land with the canopy open");
  // Left out: zero, false or empty.
  EXPECT_FALSE(one.isTimeBased || one.GiveReward || one.EnableSecondarySpawns);
  EXPECT_EQ(one.Minutes + one.Seconds, 0);
  EXPECT_TRUE(one.SecondaryPlayers.empty() && one.Items.empty() && one.RewardLevels.empty());

  const game::Level_Data& two = book->Levels[1];
  EXPECT_EQ(two.PrimaryPlayer.PlayerIndex, 1);
  // The angle gets a tolerance of a thousandth of a degree for floating-point rounding, whereas
  // the spawn position of level 1 is compared exactly.
  EXPECT_NEAR(two.PrimaryPlayer.SpawnPoint->eulerAngles().y, 90, 1e-3);
  ASSERT_EQ(two.SecondaryPlayers.size(), 1u);
  // A spawn point refers to a transform, not to its object, so the address of the object's
  // transform is the expected value.
  EXPECT_EQ(two.SecondaryPlayers[0].SpawnPoint.get(), &At("Levels/Level 2/Spawn B")->transform());
  ASSERT_EQ(two.Items.size(), 1u);
  EXPECT_EQ(two.Items[0].Item.get(), At("Levels/Level 2/Crate"));
  EXPECT_TRUE(two.isTimeBased);
  // Only the total is fixed: 1 minute 30 seconds and 0 minutes 90 seconds would both pass.
  EXPECT_EQ(two.Minutes * 60 + two.Seconds, 90);
  ASSERT_EQ(two.RewardLevels.size(), 2u);
  EXPECT_EQ(two.RewardLevels[0].MinTime, 50);
  EXPECT_EQ(two.RewardLevels[0].MaxTime, 100);
  ASSERT_EQ(two.RewardLevels[0].RewardInfo.size(), 2u);
  EXPECT_EQ(two.RewardLevels[0].RewardInfo[1].RewardType, RewardTypes::Other);
  EXPECT_EQ(two.RewardLevels[1].RewardInfo[0].RewardType, RewardTypes::Coins);  // by number
  EXPECT_EQ(two.RewardLevels[1].RewardInfo[0].RewardAmount, 50);

  ASSERT_EQ(book->States.size(), 2u);
  ASSERT_TRUE(book->States[0].Icon);
  EXPECT_EQ(book->States[0].Icon->name, "Skull");
  EXPECT_FALSE(book->States[1].Icon);
  EXPECT_EQ(book->States[1].Reason, "Time is up");
}

// Each scene has one bad field: an unknown enum name, an unknown key or a reference to nothing.
// The key "Minute" is close to the real "Minutes" and must still be refused, since ignoring it
// would leave the level with a time of zero and no message. Field paths count list entries from
// zero, so "Levels[0]" is level 1.
TEST_F(LevelData, BrokenDefinitionsFailTheLoadNamingFileAndField) {
  struct Case {
    const char* scene;
    const char* error;
  };
  const Case cases[] = {
      {"LevelBookBadReward",
       "\"scenes/LevelBookBadReward.json\": object \"Game Controller\", component \"LevelBook\", field "
       "\"Levels[0].RewardLevels[0].RewardInfo[0].RewardType\": unknown value \"Gems\""},
      {"LevelBookBadScene",
       "\"scenes/LevelBookBadScene.json\": object \"Game Controller\", component \"LevelBook\", field \"NextScene\": "
       "unknown value \"Options\""},
      {"LevelBookBadField",
       "\"scenes/LevelBookBadField.json\": object \"Game Controller\", component \"LevelBook\", field "
       "\"Levels[0].Minute\": unknown field"},
      {"LevelBookBadSpawn",
       "\"scenes/LevelBookBadSpawn.json\": object \"Game Controller\", component \"LevelBook\", field "
       "\"Levels[0].PrimaryPlayer.SpawnPoint\": dangling reference \"Nowhere/Spawn\""},
  };
  for (const Case& c : cases) {
    // The log is emptied before each load, so the size check below proves that one failure writes
    // exactly one line, with no follow-up errors.
    Log::Clear();
    EXPECT_FALSE(engine::SceneManager::Of(w).LoadSceneNow(c.scene)) << c.scene;
    ASSERT_EQ(Log::Lines().size(), 1u) << c.scene;
    EXPECT_EQ(Log::Lines()[0].text, "Scene \"" + std::string(c.scene) + "\" not loaded: " + c.error);
  }
}

TEST_F(LevelData, EverySceneIdentifierNamesASceneOfTheBuild) {
  engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
  const char* expected[] = {"SplashScreen",    "MainMenu",           "LevelSelection",
                            "PlayerSelection", "CharacterSelection", "GamePlay"};
  // Casting from the plain numbers 0 to 5 fixes the numeric value of each identifier as well as
  // its name, so reordering the enumeration fails here. An index of zero or more means that the
  // build order contains the name.
  for (int v = 0; v <= 5; ++v) {
    const std::string name = game::SceneName(static_cast<Scenes>(v));
    EXPECT_EQ(name, expected[v]);
    EXPECT_GE(engine::SceneManager::Of(w).BuildIndexOf(name), 0) << name;
  }
  // One past the last scene gives an empty string and not a null pointer, which matters because
  // callers may build a std::string from the result, as the loop above does.
  EXPECT_STREQ(game::SceneName(static_cast<Scenes>(6)), "");
  EXPECT_STREQ(game::RewardTypeName(RewardTypes::Other), "Other");
}
