// The real "GamePlay" scene: its content is what the level controller
// expects, and its buttons reach the controller's operations and the game
// events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/text.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "controller/zorn_game_controller.h"
#include "ai/npc_attack.h"
#include "weapons/weapon_behavior.h"
#include "framework_test.h"

using engine::Log;
using engine::LogLevel;
using game::GameManager;

namespace {

// Drives the real scene through its own buttons and reads the result from its panels and texts.
// Start may be called again within a test: it loads the scene afresh into the same world.
class GameplayScene : public frameworktest::FrameworkTest {
 protected:
  void Start(int level) {
    GameManager::Instance().CurrentLevel = level;
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
    // Gives the scene one frame to start before a test looks at it or clicks.
    w.Frame(1.0f / 60);
  }
  void Click(const std::string& path) {
    engine::GameObject* o = w.FindByPath(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->GetComponent<engine::Button>()->Click()) << path;
  }
  bool Active(const std::string& path) const {
    engine::GameObject* o = w.FindByPath(path);
    // False for a missing object as well as for an inactive one, so a false result alone does not
    // prove that the path exists.
    return o && o->activeInHierarchy();
  }
  std::string TextAt(const std::string& path) const { return w.FindByPath(path)->GetComponent<engine::Text>()->text; }
  void Run(double seconds) {
    // Counts unscaled time, which still advances when a panel has set the time scale to 0. The
    // small slack keeps rounding from adding a frame: Run(3) takes 12 frames of 0.25 s.
    const double end = w.time().unscaledTime + seconds - 1e-9;
    while (w.time().unscaledTime < end) w.Frame(0.25f);
  }
  engine::World w;
};

TEST_F(GameplayScene, EveryLevelStartsCleanly) {
  for (int level = 1; level <= 6; ++level) {
    // All six levels run in one test, so the log is emptied to keep one level's lines out of the
    // next level's check.
    Log::Clear();
    Start(level);
    for (const auto& l : Log::Lines()) EXPECT_EQ(l.level, LogLevel::Info) << "level " << level << ": " << l.text;
    EXPECT_TRUE(Active("Levels/Level " + std::to_string(level)));
    EXPECT_FALSE(TextAt("Canvas/HUD/Instruction").empty());
    EXPECT_GE(GameManager::Instance().Objectives, 1);
    EXPECT_NE(w.Find("FX_AudioSource"), nullptr);
  }
  // Ties the loop's upper bound to the controller's own number of levels.
  EXPECT_EQ(w.FindWithTag("GameController")->GetComponent<game::Zorn_GameController>()->PlayableLevels, 6);
}

TEST_F(GameplayScene, EachLevelPlaysOneMusicLoopOfItsOwnChoosing) {
  // The hill is held under fire from the first second: it starts on the
  // battle loop; every other level starts calm.
  for (int level = 1; level <= 6; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Start(level);
    Run(0.5);
    const char* expected = level == 5 ? "SFXController/Music Battle" : "SFXController/Music Calm";
    int playing = 0;
    for (const char* loop : {"SFXController/Music Calm", "SFXController/Music Battle"}) {
      engine::GameObject* o = w.FindByPath(loop);
      ASSERT_NE(o, nullptr) << loop;
      const auto* s = o->GetComponent<engine::AudioSource>();
      const bool plays = o->activeInHierarchy() && s->isPlaying();
      playing += plays;
      EXPECT_EQ(plays, std::string(loop) == expected) << loop;
    }
    EXPECT_EQ(playing, 1);
  }
}

// Mixes a shot over a music loop at every 20 ms of the loop: the loudest
// sample of the sum, and how much louder the shot's first 100 ms are than the
// loop on average.
struct MixResult {
  double peak = 0;
  double standsOut = 0;
};
MixResult MixOver(const engine::AudioClip& shot, float shotVolume, const engine::AudioClip& loop, float loopVolume) {
  std::vector<int16_t> a, b;
  std::string why;
  EXPECT_TRUE(shot.ReadSamples(a, why)) << why;
  EXPECT_TRUE(loop.ReadSamples(b, why)) << why;
  MixResult r;
  if (a.empty() || b.empty()) return r;
  const double full = 32768;
  for (size_t off = 0; off < b.size(); off += static_cast<size_t>(loop.sampleRate / 50))
    for (size_t i = 0; i < a.size(); ++i)
      r.peak = std::max(r.peak, std::abs(a[i] * shotVolume + b[(off + i) % b.size()] * loopVolume) / full);
  auto rms = [](const std::vector<int16_t>& v, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(v[i]) * v[i];
    return std::sqrt(sum / double(n));
  };
  r.standsOut = rms(a, std::min(a.size(), static_cast<size_t>(shot.sampleRate / 10))) * shotVolume /
                (rms(b, b.size()) * loopVolume);
  return r;
}

TEST_F(GameplayScene, EveryGunshotStandsOutOverTheMusicAndNothingClips) {
  Start(2);
  std::vector<std::pair<std::shared_ptr<const engine::AudioClip>, float>> shots;
  std::vector<game::WeaponBehavior*> weapons;
  w.FindObjectsOfType(weapons, true);
  for (const game::WeaponBehavior* wb : weapons)
    if (wb->fireSnd && wb->isGun() && wb->fireSnd->name.ends_with("Shot")) shots.emplace_back(wb->fireSnd, wb->fireVol);
  std::vector<game::NPCAttack*> npcs;
  w.FindObjectsOfType(npcs, true);
  ASSERT_FALSE(npcs.empty());
  shots.emplace_back(npcs.front()->firesnd, 0.8f);  // every NPC shot's loudness
  ASSERT_GE(shots.size(), 6u) << "the player's guns and the NPCs'";
  for (const char* path : {"SFXController/Music Calm", "SFXController/Music Battle"}) {
    const auto* loop = w.FindByPath(path)->GetComponent<engine::AudioSource>();
    for (const auto& [clip, volume] : shots) {
      ASSERT_TRUE(clip && loop->clip);
      const MixResult m = MixOver(*clip, volume, *loop->clip, loop->volume);
      EXPECT_LE(m.peak, 0.98) << clip->name << " over " << path;
      EXPECT_GE(m.standsOut, 3.0) << clip->name << " over " << path << ": about 10 dB louder";
    }
  }
}

TEST_F(GameplayScene, PauseHelpAndExitPanelsPauseAndResume) {
  Start(2);
  auto* heli = w.FindByPath("Heli Canvas")->GetComponent<engine::Canvas>();
  struct Panel {
    const char* open;
    const char* panel;
    const char* close;
  };
  // The three panels keep the same contract. Time scale and audio pause are shared by the whole
  // process, so a close button that failed to restore them would leave the next panel's round
  // frozen.
  for (const Panel& p : {Panel{"Canvas/HUD/Pause", "Canvas/PauseMenu", "Canvas/PauseMenu/Resume"},
                         Panel{"Canvas/HUD/Help", "Canvas/HelpScreen", "Canvas/HelpScreen/Close"},
                         Panel{"Canvas/HUD/Exit", "Canvas/GameExit", "Canvas/GameExit/No"}}) {
    EXPECT_FALSE(Active(p.panel));
    Click(p.open);
    EXPECT_TRUE(Active(p.panel)) << p.panel;
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine::AudioListener::pause());
    // The helicopter canvas changes its order while a panel is open and gets 0 back on closing.
    EXPECT_EQ(heli->sortingOrder, 1);
    Click(p.close);
    EXPECT_FALSE(Active(p.panel)) << p.panel;
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(heli->sortingOrder, 0);
  }
}

TEST_F(GameplayScene, DebugButtonsRaiseTheGameEvents) {
  Start(2);
  Click("Canvas/HUD/Debug/Pause Timer");
  Run(3);
  // Level 2 allows 90 s and its first tick shows 01:29. Three paused seconds leave that text as it
  // is, and one running second then brings 01:28.
  EXPECT_EQ(TextAt("Canvas/HUD/Timer/Text"), "01:29");
  Click("Canvas/HUD/Debug/Resume Timer");
  Run(1);
  EXPECT_EQ(TextAt("Canvas/HUD/Timer/Text"), "01:28");
  Click("Canvas/HUD/Debug/Switch To Player 2");
  EXPECT_TRUE(Active("Players/Player 2"));
  EXPECT_FALSE(Active("Players/Player 1"));
  Click("Canvas/HUD/Debug/Objective Done");
  // Finishing the first objective moves the instruction on to the next one.
  EXPECT_EQ(TextAt("Canvas/HUD/Instruction"), "Destroy the radio");
  Click("Canvas/HUD/Debug/Lose Parachute");
  // The reason is written at the moment of the loss, while the panel itself appears only after the
  // loss delay, hence the run before the last check.
  EXPECT_EQ(TextAt("Canvas/LevelFailed/Reason/Text"), "The parachute did not open !");
  Run(2);
  EXPECT_TRUE(Active("Canvas/LevelFailed"));
}

TEST_F(GameplayScene, EndScreenButtonsRetryMoveOnOrLeave) {
  Start(1);
  Click("Canvas/HUD/UnlockAllGuns");
  EXPECT_TRUE(game::SaveData::Instance->UnlockAllGuns);
  Click("Canvas/HUD/Debug/Lose Killed");
  Run(5);
  ASSERT_TRUE(Active("Canvas/LevelFailed"));
  Click("Canvas/LevelFailed/Retry");
  w.Frame(1.0f / 60);
  w.Frame(1.0f / 60);
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "GamePlay");
  EXPECT_FALSE(Active("Canvas/LevelFailed"));
  EXPECT_FALSE(Active("Canvas/HUD/UnlockAllGuns"));  // hidden from this start on

  // Level 1's three objectives: the briefing and two checkpoints.
  Click("Canvas/HUD/Debug/Objective Done");
  Click("Canvas/HUD/Debug/Objective Done");
  Click("Canvas/HUD/Debug/Objective Done");
  Run(6);
  ASSERT_TRUE(Active("Canvas/LevelComplete"));
  Click("Canvas/LevelComplete/Next");
  w.Frame(1.0f / 60);
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "LevelSelection");
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);

  // Level 6's three objectives: the landing, the commander, the river.
  Start(6);
  Click("Canvas/HUD/Debug/Objective Done");
  Click("Canvas/HUD/Debug/Objective Done");
  Click("Canvas/HUD/Debug/Objective Done");
  Run(6);
  ASSERT_TRUE(Active("Canvas/FinalComplete"));
  Click("Canvas/FinalComplete/Next");  // the last level: nothing happens
  w.Frame(1.0f / 60);
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "GamePlay");
  Click("Canvas/FinalComplete/Main Menu");
  w.Frame(1.0f / 60);
  EXPECT_EQ(engine::SceneManager::Of(w).activeSceneName(), "MainMenu");
}

}  // namespace
