// The lookout tower in the GamePlay scene's scenery, here in the second
// level: its ladder holds the character the level controller placed (switched
// on after the ladder started), who climbs it to the top.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "framework/game_manager.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_fixture.h"
#include "player/main_player.h"
#include "player/script_driver.h"
#include "player/smooth_mouse_look.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace {

using nlohmann::json;

class GameplayLadder : public zorn_test::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    savedDataPath = engine::Application::dataPath();
    dataDir = testsupport::UniqueTempPath("ladder-data");
    std::filesystem::create_directories(dataDir);
    engine::Application::SetDataPath(dataDir);
    ASSERT_TRUE(runTrace.Open("ladder-trace"));
  }
  void TearDown() override {
    driver.reset();
    engine::Application::SetDataPath(savedDataPath);
    std::filesystem::remove_all(dataDir);
    InputFixture::TearDown();
  }
  void Play(float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) w.Frame(zorn_test::kFrame);
  }

  engine::World w;
  std::unique_ptr<zorn_test::ScriptDriver> driver;
  std::string dataDir;
  std::filesystem::path savedDataPath;
  testsupport::RunTraceFile runTrace;
};

TEST_F(GameplayLadder, ThePlacedCharacterClimbsTheLookoutTowerOfLevelTwo) {
  game::GameManager::Instance().CurrentLevel = 2;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("GamePlay"));
  driver = std::make_unique<zorn_test::ScriptDriver>(
      w, "at 1.5 axis Mouse Y 1\nat 1.8 axis Mouse Y 0\nat 2.0 axis Joystick Move Y 1\nat 4.3 axis Joystick Move Y 0\n");
  Play(1.0f);
  engine::GameObject* player = game::FindMainPlayer(w);
  engine::GameObject* tower = w.Find("Scenery/Lookout Tower");
  ASSERT_TRUE(player && tower);
  auto* walker = player->GetComponent<game::FPSRigidBodyWalker>();
  auto* look = walker->CameraObj->GetComponent<game::SmoothMouseLook>();
  // At the foot of the ladder, facing it.
  const engine::Vector3 foot = tower->transform().position() + engine::Vector3(0, 1, -3.5f);
  player->GetComponent<engine::Rigidbody>()->SetPosition(foot);
  // The view's yaw counts from the rig's own, which the spawn point turned.
  walker->CameraObj->transform().SetEulerAngles({0, 0, 0});
  const engine::Transform* rig = walker->CameraObj->transform().parent();
  look->rotationX = rig ? -rig->eulerAngles().y : 0;
  look->playerMovedTime = engine::Time::time();
  Play(6.5f);
  const auto climbs = testsupport::FlushedLinesOfKind(runTrace.path(), "climb");
  ASSERT_EQ(climbs.size(), 2u);
  EXPECT_TRUE(climbs[0]["active"].get<bool>());
  EXPECT_FALSE(climbs[1]["active"].get<bool>());
  EXPECT_EQ(climbs[0]["ladder"], "Ladder");
  // Over the top onto the 6 m tower.
  const engine::Vector3 at = player->transform().position() - tower->transform().position();
  EXPECT_NEAR(at.y, 7, 0.05f);
  EXPECT_LT(std::fabs(at.z), 1.5f);
}

}  // namespace
