// The debug buttons of the GamePlay HUD are not the player's: in a window
// and headless alike a finger finds none of them unless the debug view is
// on; scripts and tools still press them by their path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/touch_hits.h"
#include "framework/game_manager.h"

namespace {

constexpr const char* kDebug = "Canvas/HUD/Debug/";

class DebugButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() / ("debug-buttons-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    engine::Application::SetDataPath(dataDir);
    engine::Prefs::Reload();
    ASSERT_TRUE(engine::Input::LoadDefaultBindings());
    engine::Application::SetScreenSize(1280, 720);
    game::GameManager::Instance().CurrentLevel = 2;
  }
  void TearDown() override {
    engine::Application::SetWindowed(false);
    engine::Application::SetDebugView(false);
    std::filesystem::remove_all(dataDir);
  }
  // The paths of the debug widgets a finger can reach, after a few frames.
  std::vector<std::string> ReachableDebugWidgets() {
    for (int i = 0; i < 30; ++i) w.Frame(1.0f / 60);
    std::vector<engine::Canvas*> canvases;
    std::vector<engine::TouchHit> hits;
    engine::CollectTouchHits(w, {1280, 720}, canvases, hits);
    std::vector<std::string> found;
    for (const engine::TouchHit& h : hits) {
      engine::Component* widget = h.widget.get();
      if (!widget) continue;
      const std::string path = widget->gameObject().Path();
      const engine::Vector2 centre{h.rect.x + h.rect.width / 2, h.rect.y + h.rect.height / 2};
      const engine::TouchHit* top = engine::TopTouchHit(hits, centre);
      if (path.rfind(kDebug, 0) == 0 && top && top->widget.get() == widget) found.push_back(path);
    }
    return found;
  }

  std::filesystem::path dataDir;
  engine::World w;
};

// In a window and headless alike.
class DebugButtonsOnScreen : public DebugButtons, public ::testing::WithParamInterface<bool> {};

TEST_P(DebugButtonsOnScreen, AFingerFindsThemOnlyWithTheDebugView) {
  engine::Application::SetWindowed(GetParam());
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
  const auto hidden = ReachableDebugWidgets();
  EXPECT_TRUE(hidden.empty()) << "on the player's HUD: " << hidden.front();
  engine::Application::SetDebugView(true);
  const auto shown = ReachableDebugWidgets();
  EXPECT_NE(std::find(shown.begin(), shown.end(), std::string(kDebug) + "Objective Done"), shown.end());
  engine::Application::SetDebugView(false);
  EXPECT_TRUE(ReachableDebugWidgets().empty()) << "the view switched off takes them away again";
}

INSTANTIATE_TEST_SUITE_P(Runs, DebugButtonsOnScreen, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Window" : "Headless"); });

// Hidden or shown, in a window or not, a press by the button's path (a run
// script's `click`, a tool) still raises its event.
struct PressCase {
  bool windowed, debugView;
};
class DebugButtonsByPath : public DebugButtons, public ::testing::WithParamInterface<PressCase> {};

TEST_P(DebugButtonsByPath, APressByPathStillLands) {
  engine::Application::SetWindowed(GetParam().windowed);
  engine::Application::SetDebugView(GetParam().debugView);
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
  for (int i = 0; i < 30; ++i) w.Frame(1.0f / 60);
  const int before = game::GameManager::Instance().Objectives;
  engine::GameObject* done = w.FindByPath(std::string(kDebug) + "Objective Done");
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(done->GetComponent<engine::Button>()->Click());
  EXPECT_EQ(game::GameManager::Instance().Objectives, before - 1);
}

INSTANTIATE_TEST_SUITE_P(Runs, DebugButtonsByPath,
                         ::testing::Values(PressCase{false, false}, PressCase{false, true}, PressCase{true, false},
                                           PressCase{true, true}),
                         [](const auto& info) {
                           return std::string(info.param.windowed ? "Window" : "Headless") +
                                  (info.param.debugView ? "WithDebugView" : "");
                         });

}  // namespace
