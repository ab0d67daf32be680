// Game-wide state and the game events as the level controller receives them.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/widgets/button.h"
#include "framework/game_manager.h"
#include "framework_test.h"

using engine::Log;
using engine::LogLevel;
using frameworktest::RecordingController;
using game::GameManager;

namespace {
// Loads small fixture scenes into a world and checks what GameManager passes on to the
// RecordingController found there. A test first calls Load, then raises events on GameManager
// directly or through scene buttons.
class GameEvents : public frameworktest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Has to follow the base set-up, which points the assets path at the shipped assets.
    engine::Application::SetAssetsPath(frameworktest::FixtureAssets());
  }
  RecordingController* Load(const char* scene) {
    EXPECT_TRUE(engine::SceneManager::Of(w).LoadSceneNow(scene));
    // The controller is found by its tag, and the result is null when the tag or the component is
    // absent. Tests therefore assert on it before use.
    engine::GameObject* holder = w.FindWithTag("GameController");
    return holder ? holder->GetComponent<RecordingController>() : nullptr;
  }
  void Click(const char* path) {
    engine::GameObject* o = w.FindByPath(path);
    // A failed ASSERT leaves only this helper, not the test that called it, so the path is added
    // to the message to show which click failed.
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->GetComponent<engine::Button>()->Click()) << path;
  }
  engine::World w;
};
}  // namespace

TEST_F(GameEvents, AFreshRunStartsAtLevelOneWithNothingSet) {
  GameManager& gm = GameManager::Instance();
  // Both calls have to yield the same object, because the tests set state through one call and
  // read it through another.
  EXPECT_EQ(&gm, &GameManager::Instance());
  EXPECT_EQ(gm.CurrentLevel, 1);
  EXPECT_EQ(gm.CurrentPlayer, 1);
  EXPECT_EQ(gm.Objectives, 0);
  EXPECT_FALSE(gm.GameStatus.has_value());
  EXPECT_EQ(gm.EnemyCount + gm.HeadshotCount + gm.Gernade + gm.SessionStatus, 0);
  EXPECT_FALSE(gm.selection || gm.Ammobox || gm.Initialized || gm.SessionAd);
}

TEST_F(GameEvents, TaskCompleteCountsDownToZeroAndAlwaysRunsTheCheck) {
  struct Case {
    int before, after;
  };
  // The last case starts with nothing left: the count stays at 0 instead of going to -1, and the
  // level check still runs.
  const Case cases[] = {{2, 1}, {1, 0}, {0, 0}};
  RecordingController* c = Load("EventButtons");
  ASSERT_NE(c, nullptr);
  for (const Case& k : cases) {
    // The same controller serves all the cases, so its record is emptied to leave one call to
    // compare.
    c->calls.clear();
    GameManager::Instance().Objectives = k.before;
    GameManager::Instance().TaskComplete();
    EXPECT_EQ(GameManager::Instance().Objectives, k.after) << k.before;
    EXPECT_EQ(c->calls, std::vector<std::string>{"OnLevelCheck(0)"}) << k.before;
  }
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(GameEvents, ASecondLossIsRefusedWithItsWarning) {
  RecordingController* c = Load("EventButtons");
  ASSERT_NE(c, nullptr);
  GameManager& gm = GameManager::Instance();
  gm.Objectives = 2;
  gm.GameLoose(3);
  // A different reason from the first call, so the record shows which of the two got through: only
  // OnLevelCheck(3) is there.
  gm.GameLoose(1);
  EXPECT_EQ(c->calls, std::vector<std::string>{"OnLevelCheck(3)"});
  EXPECT_EQ(gm.GameStatus, "Loose");
  // Losing leaves the objective count alone.
  EXPECT_EQ(gm.Objectives, 2);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(Log::Lines()[0].text, "Game loose being called multiple times !");
  // A lost level still takes objectives.
  gm.TaskComplete();
  EXPECT_EQ(c->calls.back(), "OnLevelCheck(0)");
  EXPECT_EQ(gm.Objectives, 1);
}

TEST_F(GameEvents, PauseAndResumeOnlyFlipTheControllersTimerFlag) {
  RecordingController* c = Load("EventButtons");
  ASSERT_NE(c, nullptr);
  GameManager& gm = GameManager::Instance();
  gm.Objectives = 2;
  gm.PauseTimer();
  EXPECT_TRUE(c->TimerPaused);
  // Pausing twice and resuming once ends unpaused, so the pause is a flag and not a count of
  // requests.
  gm.PauseTimer();
  EXPECT_TRUE(c->TimerPaused);
  gm.ResumeTimer();
  EXPECT_FALSE(c->TimerPaused);
  EXPECT_TRUE(c->calls.empty());
  EXPECT_EQ(gm.Objectives, 2);
  EXPECT_FALSE(gm.GameStatus.has_value());
}

TEST_F(GameEvents, SceneButtonsAndScriptMessagesReachTheControllerThroughZornDemo) {
  RecordingController* c = Load("EventButtons");
  ASSERT_NE(c, nullptr);
  GameManager::Instance().Objectives = 1;
  Click("Canvas/Pause");
  EXPECT_TRUE(c->TimerPaused);
  Click("Canvas/Resume");
  EXPECT_FALSE(c->TimerPaused);
  Click("Canvas/Done");
  Click("Canvas/Switch");
  Click("Canvas/Lose");
  // The second click is refused. That is why the expected list holds OnLevelCheck(3) once and the
  // warning is counted once.
  Click("Canvas/Lose");
  // What a run script's "send Demo SwitchPlayer 0" does.
  EXPECT_EQ(w.FindByPath("Demo")->SendMessage("SwitchPlayer", engine::MessageArg{0}), 1);
  // Pause and Resume add nothing here, since they set the controller's flag without calling one of
  // its recorded methods.
  const std::vector<std::string> expected = {"OnLevelCheck(0)", "SwitchPlayer(2, true)", "OnLevelCheck(3)",
                                             "SwitchPlayer(0, true)"};
  EXPECT_EQ(c->calls, expected);
  EXPECT_EQ(GameManager::Instance().Objectives, 0);
  EXPECT_EQ(Log::Count("Game loose being called multiple times !"), 1u);
}

TEST_F(GameEvents, WithoutALevelControllerTheStateStillChangesAndAWarningSaysWhy) {
  struct Case {
    const char* scene;
    const char* warning;
  };
  const Case cases[] = {
      {"NoController", "GameManager.TaskComplete: no active object tagged \"GameController\" in this scene"},
      {"TagWithoutController",
       "GameManager.TaskComplete: the object \"Holder\" tagged \"GameController\" has no level controller"},
  };
  for (const Case& k : cases) {
    // Both cases share one test, so the state is reset by hand. Otherwise the "Loose" status of
    // the first scene would make the second scene's GameLoose a refused repeat.
    GameManager::ResetForTests();
    Log::Clear();
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow(k.scene));
    engine::GameObject* demo = w.FindByPath("Demo");
    GameManager::Instance().Objectives = 1;
    demo->SendMessage("TaskComplete");
    demo->SendMessage("GameLoose", engine::MessageArg{2});
    demo->SendMessage("PauseTimer");
    demo->SendMessage("SwitchPlayer", engine::MessageArg{1});
    EXPECT_EQ(GameManager::Instance().Objectives, 0) << k.scene;
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose") << k.scene;
    ASSERT_EQ(Log::Lines().size(), 4u) << k.scene;
    // Calling rfind with position 0 can match only at the start, so this is a prefix test and the
    // warning may have more text after it.
    EXPECT_EQ(Log::Lines()[0].text.rfind(k.warning, 0), 0u) << Log::Lines()[0].text;
    EXPECT_EQ(Log::Lines()[3].text.rfind("GameManager.SwitchPlayer: ", 0), 0u) << Log::Lines()[3].text;
    for (const auto& line : Log::Lines()) EXPECT_EQ(line.level, LogLevel::Warning);
  }
}
