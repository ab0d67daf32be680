/*
 * Closes a scene run's trace and returns its lines as JSON.
 */
#include "ai/shipped_scene.h"

#include <nlohmann/json.hpp>

namespace zorn_test {

std::vector<nlohmann::json> ShippedScene::Lines() {
  runTrace.Close();
  return testsupport::ReadTrace(runTrace.path());
}

}  // namespace zorn_test
