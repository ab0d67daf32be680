#pragma once
// A scene that ships with the game, loaded from its assets with the run
// trace open, for tests that check a run through the trace.
#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "support/trace.h"
#include "support/trace_reader.h"

namespace zorn_test {

struct ShippedScene {
  std::string tracePath;
  engine::World w;
  bool loaded = false;

  explicit ShippedScene(const std::string& scene) : tracePath(testsupport::UniqueTempPath(scene)) {
    engine::Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
    loaded = engine::trace::Open(tracePath, nullptr) && engine::SceneManager::Of(w).LoadSceneNow(scene);
  }
  ~ShippedScene() { engine::trace::Close(); }
  // Closes the trace and reads it.
  std::vector<nlohmann::json> Lines() {
    engine::trace::Close();
    return testsupport::ReadTrace(tracePath);
  }
};

}  // namespace zorn_test
