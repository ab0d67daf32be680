#pragma once
// The shipped hazard yard: a damage zone with two penned NPCs, a death pit
// with a crate dropping in and one standing in it, a lift over a crush
// volume and a platform on the diagonal. Played by run scripts pressing the
// named inputs (`send Yard StartAt NAME` puts the body at a start point),
// with the run trace kept in a temporary file.
#include <gtest/gtest.h>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/types.h"
#include "player/script_driver.h"
#include "support/run_trace_file.h"

namespace game {
class FPSPlayer;
class FPSRigidBodyWalker;
}  // namespace game

namespace zorn_test {

class HazardYard : public ::testing::Test {
 protected:
  void SetUp() override;
  // Plays for `seconds`, calling `each` after every frame; the first call
  // gives the run's script.
  void Play(const std::string& script, float seconds, const std::function<void()>& each = {});
  std::vector<nlohmann::json> Lines(const char* kind) const;
  engine::Vector3 Pos() const;

  engine::World w;
  std::unique_ptr<ScriptDriver> driver;
  testsupport::RunTraceFile runTrace;
  engine::GameObject* playerObj = nullptr;
  game::FPSPlayer* player = nullptr;
  game::FPSRigidBodyWalker* walker = nullptr;
};

}  // namespace zorn_test
