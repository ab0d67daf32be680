// The level controller's start-up, spawning, control switching and grenades.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "controller_test.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"
#include "weapons/weapon_behavior.h"

using engine::Log;
using engine::LogLevel;
using game::GameManager;

namespace {

// Characters and their control groups are numbered from 1 in scene paths but from 0 in the
// controller, so the tests add 1 when they turn an index into a path.
class Startup : public frameworktest::ControllerTest {
 protected:
  // Works for inactive objects too, which the test of secondary characters relies on; the path
  // must exist, as the result is not checked.
  engine::Vector3 Pos(const std::string& path) const { return At(path)->transform().position(); }
  const engine::CanvasGroup& Controls(int i) const {
    return *At("Rig/Canvas/HUD/Controls " + std::to_string(i))->GetComponent<engine::CanvasGroup>();
  }
  // The three properties have to switch together: a group that is faded out but still blocks
  // touches would fail here.
  void ExpectControls(int i, bool on) const {
    const engine::CanvasGroup& g = Controls(i);
    EXPECT_EQ(g.alpha, on ? 1.0f : 0.0f) << "controls " << i;
    EXPECT_EQ(g.interactable, on) << "controls " << i;
    EXPECT_EQ(g.blocksTouches, on) << "controls " << i;
  }
};

// GameManager outlives the scene, so it is filled with leftovers of an earlier level before Start,
// and start-up has to clear them.
TEST_F(Startup, KeepsExactlyTheCurrentLevelAndResetsTheLevelState) {
  GameManager& gm = GameManager::Instance();
  gm.EnemyCount = 4;
  gm.HeadshotCount = 2;
  gm.Ammobox = gm.selection = true;
  gm.GameStatus = GameManager::kLoose;
  Start("ControllerLevels", 2);

  EXPECT_TRUE(Active("Rig/Levels/Level 2"));
  // A null result means the level objects were removed, which is stricter than finding them
  // inactive.
  for (const char* gone : {"Rig/Levels/Level 1", "Rig/Levels/Level 3", "Rig/Levels/Level 4"})
    EXPECT_EQ(At(gone), nullptr) << gone;
  // The primary spawn points of the others went with them; the current one stays.
  EXPECT_NE(At("Rig/Levels/Level 2/Spawn"), nullptr);
  EXPECT_EQ(gm.EnemyCount + gm.HeadshotCount, 0);
  // GameStatus counts as true whenever it holds a value, whichever it is, so this also demands
  // that the old loss is gone.
  EXPECT_FALSE(gm.Ammobox || gm.selection || gm.GameStatus);
  EXPECT_EQ(gm.Objectives, 1);
  EXPECT_EQ(C().currentLevel, 2);
  EXPECT_FLOAT_EQ(C().LevelTime, 89);  // 90 s, one tick done at once
  EXPECT_TRUE(Active("Rig/Canvas/HUD/Timer"));
  for (const char* hidden : {"LevelComplete", "FinalComplete", "LevelFailed", "GameExit", "LoadingScreen", "PauseMenu",
                             "HelpScreen"})
    EXPECT_FALSE(Active(std::string("Rig/Canvas/") + hidden)) << hidden;
  EXPECT_EQ(engine::Time::targetFrameRate(), 300);
  EXPECT_EQ(engine::Time::vSyncCount(), 0);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The save data was created and loaded once.
  EXPECT_TRUE(gm.Initialized);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
  // Without at least one line the loop below would pass without checking a thing.
  EXPECT_TRUE(Log::Lines().size() > 0);
  for (const auto& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// With no time limit no tick is made, so the timer text keeps its placeholder. FinishCount is 1
// while both objectives are still open, because it includes the point on show.
TEST_F(Startup, AnUntimedLevelHidesTheTimerAndShowsItsFirstObjective) {
  Start("ControllerLevels", 1);
  EXPECT_FALSE(Active("Rig/Canvas/HUD/Timer"));
  EXPECT_FALSE(C().isTimerEnabled);
  EXPECT_EQ(TextAt("Rig/Canvas/HUD/Timer/Text"), "--:--");  // no tick
  EXPECT_TRUE(Active("Rig/Levels/Level 1/Finish 1"));
  EXPECT_FALSE(Active("Rig/Levels/Level 1/Finish 2"));
  EXPECT_EQ(TextAt("Rig/Canvas/HUD/Instruction"), "Reach the gate");
  EXPECT_EQ(C().FinishCount, 1);
  EXPECT_EQ(GameManager::Instance().Objectives, 2);
}

TEST_F(Startup, ItemsMoveToTheirSpawnPoints) {
  Start("ControllerLevels", 3);
  EXPECT_EQ(Pos("Rig/Levels/Level 3/Crate"), Pos("Rig/Levels/Level 3/Spawn B"));
}

// player counts from 1 as in the menus, while controlled counts from 0. A session of 1 means the
// player chose the character, and 0 leaves the choice to the level.
struct SpawnCase {
  int level, player, session;
  int controlled;                 // 0-based character in control
  const char* spawn;              // where it stands
};

class Spawning : public Startup, public ::testing::WithParamInterface<SpawnCase> {};

// Traces who gets control: player 2 with session 1 gives index 1 and so "Player 2", while the same
// player with session 0 gives the level's primary, index 0 in level 1 and index 2 in level 4.
TEST_P(Spawning, TheChosenOrThePrimaryCharacterTakesControlAtTheSpawnPoint) {
  const SpawnCase& c = GetParam();
  Start("ControllerLevels", c.level, c.player, c.session);
  const std::string who = "Rig/Players/Player " + std::to_string(c.controlled + 1);
  EXPECT_TRUE(Active(who));
  EXPECT_EQ(C().PlayerMain.get(), At(who));
  EXPECT_EQ(C().currentPlayer, c.controlled);  // 0-based after the switch
  EXPECT_EQ(Pos(who), Pos(c.spawn));
  // Control is exclusive: the other characters must be inactive and their control groups switched
  // off, not merely the right one switched on.
  for (int i = 0; i < 3; ++i) {
    ExpectControls(i + 1, i == c.controlled);
    if (i != c.controlled) {
      EXPECT_FALSE(Active("Rig/Players/Player " + std::to_string(i + 1))) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Startup, Spawning,
    ::testing::Values(SpawnCase{1, 1, 0, 0, "Rig/Levels/Level 1/Spawn"},
                      // chosen in the menus: character CurrentPlayer - 1, whatever the level says
                      SpawnCase{1, 2, 1, 1, "Rig/Levels/Level 1/Spawn"},
                      // not chosen: the level's primary index
                      SpawnCase{1, 2, 0, 0, "Rig/Levels/Level 1/Spawn"},
                      SpawnCase{4, 1, 0, 2, "Rig/Levels/Level 4/Spawn"},
                      SpawnCase{4, 1, 1, 0, "Rig/Levels/Level 4/Spawn"}));

// Start passes session 0, so level 2 puts its primary, Player 2, in control; Player 1 is only
// moved to its own spawn point and stays inactive until a switch.
TEST_F(Startup, SecondaryCharactersArePlacedButNotActivated) {
  Start("ControllerLevels", 2);
  EXPECT_EQ(Pos("Rig/Players/Player 1"), Pos("Rig/Levels/Level 2/Spawn B"));
  EXPECT_FALSE(Active("Rig/Players/Player 1"));
  EXPECT_TRUE(Active("Rig/Players/Player 2"));
}

// SwitchPlayer takes a 0-based index and whether to deactivate the character that had control. The
// steps build on each other: control goes from 0 to 1 with Player 1 kept active, then to 2 with
// Player 2 switched off, and index 3 is refused because there are three characters.
TEST_F(Startup, SwitchingControl) {
  Start("ControllerLevels", 1);
  // Keeping the previous character: it stays active, the controls move.
  GameManager::Instance().SwitchPlayer(1, false);
  EXPECT_TRUE(Active("Rig/Players/Player 1"));
  EXPECT_TRUE(Active("Rig/Players/Player 2"));
  ExpectControls(1, false);
  ExpectControls(2, true);
  EXPECT_EQ(C().currentPlayer, 1);
  // The previous character's on-screen buttons no longer take clicks.
  EXPECT_FALSE(At("Rig/Canvas/HUD/Controls 1/Fire")->GetComponent<engine::Button>()->Click());
  // Deactivating it.
  GameManager::Instance().SwitchPlayer(2, true);
  EXPECT_FALSE(Active("Rig/Players/Player 2"));
  EXPECT_TRUE(Active("Rig/Players/Player 3"));
  EXPECT_EQ(C().PlayerMain.get(), At("Rig/Players/Player 3"));
  // Beyond the list: logged, nothing changes.
  GameManager::Instance().SwitchPlayer(3, true);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Player at index-> 3 does not exist !"));
  EXPECT_EQ(C().currentPlayer, 2);
  EXPECT_TRUE(Active("Rig/Players/Player 3"));
}

// The effects player is created by start-up, so its name, parent, position and priority are
// checked on the finished object, along with the controller's reference to the parent.
TEST_F(Startup, TheSoundPlayerIsMadeUnderTheSfxController) {
  Start("ControllerLevels", 1);
  engine::GameObject* fx = C().FX_AudioSource.get();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->name, "FX_AudioSource");
  EXPECT_EQ(fx->transform().parent(), &At("Rig/SFXController")->transform());
  EXPECT_EQ(fx->transform().position(), engine::Vector3(0, 5, 0));
  ASSERT_NE(fx->GetComponent<engine::AudioSource>(), nullptr);
  EXPECT_EQ(fx->GetComponent<engine::AudioSource>()->priority, 128);
  EXPECT_EQ(C().AudioSource_Parent.get(), At("Rig/SFXController"));
}

TEST_F(Startup, StartUpUnpausesSoundAndKeepsTheSaveAlreadyLoaded) {
  // Marks the save as loaded before the controller starts, which makes start-up keep the record
  // below. The value 77 would be lost in a reload, and the absent file shows that start-up did not
  // write one either.
  GameManager::Instance().Initialized = true;
  game::SaveData::Instance = std::make_unique<game::SaveData>();
  game::SaveData::Instance->Coins = 77;  // a record already in memory is not reloaded
  engine::AudioListener::SetPause(true);
  Start("ControllerLevels", 1);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(game::SaveData::Instance->Coins, 77);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

// The count goes from GameManager to the weapon once at start-up; after that the weapon's ammo is
// the figure that counts, and the button follows it frame by frame.
TEST_F(Startup, GrenadesAreHandedOverAndCountedDown) {
  GameManager::Instance().Gernade = 3;
  Start("ControllerLevels", 1);
  auto* weapon = At("Rig/Grenade")->GetComponent<game::WeaponBehavior>();
  EXPECT_EQ(weapon->ammo, 3);
  EXPECT_TRUE(Active("Rig/Canvas/HUD/GrenadeBtn"));
  EXPECT_EQ(TextAt("Rig/Canvas/HUD/GrenadeBtn/Count"), "3");
  EXPECT_TRUE(C().grenadeLive());
  for (int left = 2; left >= 1; --left) {
    // Changing ammo directly stands in for a throw, and the frame after it is needed for the
    // controller to notice and update the text.
    weapon->ammo = left;  // a throw
    w.Frame(1.0f / 60);
    EXPECT_EQ(TextAt("Rig/Canvas/HUD/GrenadeBtn/Count"), std::to_string(left));
    EXPECT_TRUE(Active("Rig/Canvas/HUD/GrenadeBtn"));
  }
  // Zero is tested apart from the loop because the button disappears with the last grenade.
  weapon->ammo = 0;
  w.Frame(1.0f / 60);
  EXPECT_FALSE(Active("Rig/Canvas/HUD/GrenadeBtn"));
  EXPECT_FALSE(C().grenadeLive());
  EXPECT_EQ(GameManager::Instance().Gernade, 3);  // what was used is not written back
}

TEST_F(Startup, GrenadesBoughtInTheStoreGoIntoTheNextLevelOnly) {
  GameManager::Instance().Initialized = true;
  game::SaveData::Instance = std::make_unique<game::SaveData>();
  game::SaveData::Instance->Grenades = 3;
  game::Zorn_SaveLoad::SaveProgress();
  GameManager::Instance().Gernade = 1;  // the reward box's gift adds to them
  Start("ControllerLevels", 1);
  EXPECT_EQ(At("Rig/Grenade")->GetComponent<game::WeaponBehavior>()->ammo, 4);
  EXPECT_EQ(TextAt("Rig/Canvas/HUD/GrenadeBtn/Count"), "4");
  EXPECT_EQ(game::SaveData::Instance->Grenades, 0);
  std::ifstream file(SavePath());
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("\"Grenades\""), std::string::npos) << text;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("ControllerLevels"));
  w.Frame(1.0f / 60);
  EXPECT_EQ(At("Rig/Grenade")->GetComponent<game::WeaponBehavior>()->ammo, 1);
}

TEST_F(Startup, NoGrenadesLeaveTheButtonHidden) {
  Start("ControllerLevels", 1);
  EXPECT_FALSE(Active("Rig/Canvas/HUD/GrenadeBtn"));
  EXPECT_FALSE(C().grenadeLive());
}

// Whether the button shows is decided at start-up, so the flag is saved and the scene loaded
// again; the frame afterwards lets the new controller start.
TEST_F(Startup, UnlockAllButtonIsHiddenOnceEveryWeaponIsUnlocked) {
  Start("ControllerLevels", 1);
  EXPECT_TRUE(Active("Rig/Canvas/HUD/UnlockAll"));
  game::SaveData::Instance->UnlockAllGuns = true;
  game::Zorn_SaveLoad::SaveProgress();
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("ControllerLevels"));
  w.Frame(1.0f / 60);
  EXPECT_FALSE(Active("Rig/Canvas/HUD/UnlockAll"));
}

}  // namespace
