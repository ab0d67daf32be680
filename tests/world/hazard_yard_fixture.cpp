#include "world/hazard_yard_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "support/trace_reader.h"

namespace zorn_test {

void HazardYard::SetUp() {
  ASSERT_TRUE(engine::Input::LoadDefaultBindings());
  ASSERT_TRUE(runTrace.Open("hazard-trace"));
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("HazardYard"));
  playerObj = w.Find("Players/PlayerRig/Player");
  ASSERT_TRUE(playerObj);
  player = playerObj->GetComponent<game::FPSPlayer>();
  walker = playerObj->GetComponent<game::FPSRigidBodyWalker>();
  ASSERT_TRUE(player && walker);
}

void HazardYard::Play(const std::string& script, float seconds, const std::function<void()>& each) {
  if (!driver) driver = std::make_unique<ScriptDriver>(w, script);
  else EXPECT_TRUE(script.empty()) << "one script a run";
  for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
    w.Frame(1.0f / 60);
    if (each) each();
  }
}

std::vector<nlohmann::json> HazardYard::Lines(const char* kind) const {
  return testsupport::FlushedLinesOfKind(runTrace.path(), kind);
}

engine::Vector3 HazardYard::Pos() const { return playerObj->transform().position(); }

}  // namespace zorn_test
