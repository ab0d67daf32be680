#pragma once
// A scene that ships with the game, loaded from its assets with the run
// trace open, for tests that check a run through the trace.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace zorn_test {

struct ShippedScene {
  engine::World w;
  testsupport::RunTraceFile runTrace;
  bool loaded = false;

  explicit ShippedScene(const std::string& scene) {
    engine::Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
    loaded = runTrace.Open(scene) && engine::SceneManager::Of(w).LoadSceneNow(scene);
  }
  // Closes the trace and reads it.
  std::vector<nlohmann::json> Lines();
};

}  // namespace zorn_test
