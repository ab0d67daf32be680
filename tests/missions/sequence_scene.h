#pragma once
// A shipped mission scene played headless with a run script, its trace in a
// temporary file and a fresh data folder.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "player/input_fixture.h"
#include "player/script_driver.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace zorn_test {

class SequenceScene : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    savedDataPath = engine::Application::dataPath();
    dataDir = testsupport::UniqueTempPath("sequence-data");
    std::filesystem::create_directories(dataDir);
    engine::Application::SetDataPath(dataDir);
    ASSERT_TRUE(runTrace.Open("sequence-trace"));
  }
  void TearDown() override {
    driver.reset();
    engine::Application::SetDataPath(savedDataPath);
    std::filesystem::remove_all(dataDir);
    InputFixture::TearDown();
  }
  // Loads the scene; the script (run-script lines) plays from its start.
  void Load(const char* scene, const std::string& script = "") {
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadBuildOrder());
    ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow(scene));
    if (!script.empty()) driver = std::make_unique<ScriptDriver>(w, script);
  }
  void Play(float seconds, float dt = kFrame) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) w.Frame(dt);
  }
  // Plays until the unscaled clock reaches `t` seconds since the load.
  void PlayTo(double t, float dt = kFrame) {
    while (w.time().unscaledTime + 1e-6 < t) w.Frame(dt);
  }
  std::vector<nlohmann::json> Lines(const char* kind);

  engine::World w;
  std::unique_ptr<ScriptDriver> driver;
  std::string dataDir;
  std::filesystem::path savedDataPath;
  testsupport::RunTraceFile runTrace;
};

}  // namespace zorn_test
