// The scene and template loader: the bytes as a scene file ({"objects": [...]})
// or, when they are not one, as a template (one object), built against every
// registered component type and the templates of a small assets folder, then
// discarded. Any input gives a built tree or one error, never a crash.
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/demo_components.h"
#include "app/registration.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"
#include "engine/scene/scene_builder.h"
#include "engine/services/application.h"
#include "fuzz/fuzz_support.h"

namespace {
engine::World& FuzzWorld() {
  static engine::World* world = [] {
    fuzzsupport::QuietLog();
    engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/tests/fuzz/assets");
    app::RegisterTypes();
    app::RegisterDemoTypes();
    return new engine::World();
  }();
  return *world;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::World& world = FuzzWorld();
  nlohmann::json doc;
  std::string error;
  if (!engine::ParseJsonText(fuzzsupport::Text(data, size), doc, error)) return 0;
  const bool scene = doc.is_object() && doc.contains("objects");
  const nlohmann::json objects = scene ? doc["objects"] : nlohmann::json::array({doc});
  engine::BuildOptions options;
  options.file = scene ? "scenes/Fuzz.json" : "templates/Fuzz.json";
  std::vector<engine::GameObject*> roots;
  if (engine::BuildStaged(world, objects, options, roots, error)) {
    world.DiscardStaged(roots);
  } else {
    FUZZ_CHECK(!error.empty() && error.size() < 4000);
    FUZZ_CHECK(roots.empty());
  }
  FUZZ_CHECK(world.roots().empty());
  return 0;
}
