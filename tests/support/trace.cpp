#include "support/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/engine_types.h"

namespace testsupport {

std::vector<std::string>& Trace() {
  // Built on first use, so it exists whatever the order of static initialisation.
  static std::vector<std::string> t;
  return t;
}

void Tracer::Reflect(engine::TypeBuilder<Tracer>& t) {
  ZORN_FIELD(t, label);
  ZORN_FIELD(t, traceUpdate);
  ZORN_FIELD(t, peer);
  ZORN_FIELD(t, peerTracer);
  t.message("Hit", &Tracer::Hit);
  t.message("Die", &Tracer::Die);
}

void RegisterTestTypes() {
  engine::RegisterEngineTypes();
  engine::TypeOf<Tracer>();
}

void Frames(engine::World& w, int n, float dt) {
  for (int i = 0; i < n; ++i) w.Frame(dt);
}

std::string UniqueTempPath(const std::string& stem) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // A parameterised test's name holds a '/', which would name a folder.
  std::string name = info ? info->name() : "none";
  std::replace(name.begin(), name.end(), '/', '-');
  return ::testing::TempDir() + stem + "-" + std::to_string(::getpid()) + "-" + name;
}

std::string FixturePath(const std::string& rel) { return std::string(ZORN_SOURCE_DIR) + "/tests/fixtures/" + rel; }

}  // namespace testsupport
