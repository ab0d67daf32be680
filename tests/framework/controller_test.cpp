/*
 * Prepares a world on the controller fixtures and gives the tests their means to start a level,
 * let time pass and look at the result. SetUp must run before Start, because it points to the
 * assets and loads the build order that scenes are loaded from. The readers look objects up by
 * path at each call, so they stay valid after a reload, and the text and fill readers answer a
 * missing object with a marker or NAN instead of crashing.
 */
#include "controller_test.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"

namespace frameworktest {

void ControllerTest::SetUp() {
  FrameworkTest::SetUp();
  engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/tests/fixtures/controller_assets");
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
}

void ControllerTest::TearDown() {
  // The assets path is shared by the whole process, so it is put back for the tests that follow.
  engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  FrameworkTest::TearDown();
}

void ControllerTest::Start(const std::string& scene, int level, int player, int sessionStatus) {
  game::GameManager& gm = game::GameManager::Instance();
  gm.CurrentLevel = level;
  gm.CurrentPlayer = player;
  gm.SessionStatus = sessionStatus;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow(scene)) << (engine::Log::Lines().empty() ? "" : engine::Log::Lines().back().text);
  w.Frame(1.0f / 60);
}

void ControllerTest::Run(double seconds, float dt) {
  // Unscaled time lets the loop end even while the game is paused. The tiny allowance keeps a
  // rounding error from adding a frame: 1 s at 0.25 stays at four.
  const double end = w.time().unscaledTime + seconds - 1e-9;
  while (w.time().unscaledTime < end) w.Frame(dt);
}

game::Zorn_GameController& ControllerTest::C() const {
  engine::GameObject* holder = w.FindWithTag("GameController");
  return *holder->GetComponent<game::Zorn_GameController>();
}

engine::GameObject* ControllerTest::At(const std::string& path) const { return w.FindByPath(path); }

bool ControllerTest::Active(const std::string& path) const {
  engine::GameObject* o = At(path);
  return o && o->activeInHierarchy();
}

std::string ControllerTest::TextAt(const std::string& path) const {
  engine::GameObject* o = At(path);
  engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : "<no text at " + path + ">";
}

float ControllerTest::FillAt(const std::string& path) const {
  engine::GameObject* o = At(path);
  engine::Image* i = o ? o->GetComponent<engine::Image>() : nullptr;
  return i ? i->fillAmount() : NAN;
}

// Parses the file anew, so the result shows what was saved rather than what is in memory.
game::SaveData ControllerTest::SavedRecord() const {
  game::SaveData record;
  std::string why;
  EXPECT_TRUE(game::ReadSaveJson(ReadText(SavePath()), record, why)) << why;
  return record;
}

}  // namespace frameworktest
