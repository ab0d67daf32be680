#pragma once
// Set-up of the level controller tests: a fresh run (framework_test.h), the
// controller fixtures (tests/fixtures/controller_assets) and helpers that
// load a scene at a level and drive frames.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/save_data.h"
#include "controller/zorn_game_controller.h"
#include "framework_test.h"

namespace frameworktest {

class ControllerTest : public FrameworkTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads `scene` with GameManager at `level` and `player` (SessionStatus as
  // given) and runs its first frame, so the start-up has happened.
  void Start(const std::string& scene, int level, int player = 1, int sessionStatus = 0);
  // Runs frames of `dt` seconds until `seconds` of unscaled time have passed.
  void Run(double seconds, float dt = 1.0f / 60);

  game::Zorn_GameController& C() const;
  engine::GameObject* At(const std::string& path) const;
  bool Active(const std::string& path) const;
  std::string TextAt(const std::string& path) const;
  float FillAt(const std::string& path) const;
  // The save file, read back as a record.
  game::SaveData SavedRecord() const;

  engine::World w;
};

}  // namespace frameworktest
