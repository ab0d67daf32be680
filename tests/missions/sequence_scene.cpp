#include "missions/sequence_scene.h"

#include <nlohmann/json.hpp>

namespace zorn_test {

std::vector<nlohmann::json> SequenceScene::Lines(const char* kind) {
  return testsupport::FlushedLinesOfKind(runTrace.path(), kind);
}

}  // namespace zorn_test
