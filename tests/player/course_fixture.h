#pragma once
// The shipped movement course with its player rig, played by a run script in
// this process, with the run trace kept in a temporary file.
#include <nlohmann/json_fwd.hpp>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_fixture.h"
#include "player/script_driver.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace zorn_test {

class WalkerCourse : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    tracePath = testsupport::UniqueTempPath("walker-trace");
    std::filesystem::create_directories(std::filesystem::path(tracePath).parent_path());
    std::string why;
    ASSERT_TRUE(engine::trace::Open(tracePath, &why)) << why;
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("MovementCourse"));
    player = w.Find("Players/PlayerRig/Player");
    ASSERT_TRUE(player);
    walker = player->GetComponent<game::FPSRigidBodyWalker>();
    body = player->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(walker && body);
  }
  void TearDown() override {
    driver.reset();
    engine::trace::Close();
    std::filesystem::remove(tracePath);
    InputFixture::TearDown();
  }
  // Plays for `seconds`, calling `each` after every frame. The first call
  // gives the run's script (times from the start of the run).
  void Play(const std::string& script, float seconds, const std::function<void()>& each = {}) {
    if (!driver) driver = std::make_unique<ScriptDriver>(w, script);
    else EXPECT_TRUE(script.empty()) << "one script a run";
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
      w.Frame(kFrame);
      if (each) each();
    }
  }
  std::vector<nlohmann::json> Lines(const char* kind) const;
  float Speed() const {
    const engine::Vector3 v = body->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }
  engine::Vector3 Pos() const { return player->transform().position(); }

  engine::World w;
  std::unique_ptr<ScriptDriver> driver;
  std::string tracePath;
  engine::GameObject* player = nullptr;
  game::FPSRigidBodyWalker* walker = nullptr;
  engine::Rigidbody* body = nullptr;
};

}  // namespace zorn_test
