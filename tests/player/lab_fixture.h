#pragma once
// The shipped damage lab with its player rig, played by a run script in this
// process, with the run trace kept in a temporary file.
#include <gtest/gtest.h>

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "player/fps_player.h"
#include "player/script_driver.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace zorn_test {

class LabFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60;

  void SetUp() override {
    engine::Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
    // Preferences the lab writes stay in a folder of its own.
    savedDataPath = engine::Application::dataPath();
    dataDir = testsupport::UniqueTempPath("lab-data");
    std::filesystem::create_directories(dataDir);
    engine::Application::SetDataPath(dataDir);
    engine::Prefs::Reload();
    ASSERT_TRUE(engine::Input::LoadDefaultBindings());
    ASSERT_TRUE(runTrace.Open("lab-trace"));
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("DamageLab"));
    player = w.Find("PlayerRig/Player");
    ASSERT_TRUE(player);
    vitals = player->GetComponent<game::FPSPlayer>();
    ASSERT_TRUE(vitals);
  }
  void TearDown() override {
    driver.reset();
    engine::Application::SetDataPath(savedDataPath);
    engine::Prefs::Reload();
    std::filesystem::remove_all(dataDir);
    engine::Application::SetAssetsPath("assets");
  }
  // Plays for `seconds`; the first call gives the run's script (times from
  // the start of the run).
  void Play(const std::string& script, float seconds) {
    if (!driver) driver = std::make_unique<ScriptDriver>(w, script);
    else EXPECT_TRUE(script.empty()) << "one script a run";
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) w.Frame(kStep);
  }
  void Frames(float seconds) { Play("", seconds); }
  std::vector<nlohmann::json> Lines(const char* kind) const;
  engine::Transform* At(const char* path) { return &w.Find(path)->transform(); }

  engine::World w;
  std::unique_ptr<ScriptDriver> driver;
  testsupport::RunTraceFile runTrace;
  std::filesystem::path dataDir, savedDataPath;
  engine::GameObject* player = nullptr;
  game::FPSPlayer* vitals = nullptr;
};

}  // namespace zorn_test
