#pragma once
// The shipped movement course with its player rig, played by a run script in
// this process, with the run trace kept in a temporary file.
#include <nlohmann/json_fwd.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "player/footsteps.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_fixture.h"
#include "player/script_driver.h"
#include "support/alloc_count.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace zorn_test {

class WalkerCourse : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    ASSERT_TRUE(runTrace.Open("walker-trace"));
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
  // The allocations made by two seconds of steady frames with a footstep
  // every 20 frames, as the walk animation calls them. Measured untraced (a
  // trace line names its object by path, built as text), so the trace ends
  // here. For the programs that count allocations only (alloc_count.cpp).
  long SteadyStepAllocations(game::Footsteps* steps) {
    int frame = 0;
    runTrace.Close();
    return alloccount::Measure([&] {
      Play("", 2.0f, [&] {
        if (++frame % 20 == 0) steps->FootstepSfx();
      });
    });
  }
  std::vector<nlohmann::json> Lines(const char* kind) const;
  float Speed() const {
    const engine::Vector3 v = body->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }
  engine::Vector3 Pos() const { return player->transform().position(); }

  engine::World w;
  std::unique_ptr<ScriptDriver> driver;
  testsupport::RunTraceFile runTrace;
  engine::GameObject* player = nullptr;
  game::FPSRigidBodyWalker* walker = nullptr;
  engine::Rigidbody* body = nullptr;
};

}  // namespace zorn_test
