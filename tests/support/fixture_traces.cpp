// The trace lines the player fixtures read back (in the support library:
// the weapons tests use the course fixture too).
#include <nlohmann/json.hpp>

#include "player/course_fixture.h"
#include "player/lab_fixture.h"

namespace zorn_test {

std::vector<nlohmann::json> WalkerCourse::Lines(const char* kind) const {
  return testsupport::FlushedLinesOfKind(runTrace.path(), kind);
}

std::vector<nlohmann::json> LabFixture::Lines(const char* kind) const {
  return testsupport::FlushedLinesOfKind(runTrace.path(), kind);
}

}  // namespace zorn_test
