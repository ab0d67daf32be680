#pragma once
// A component that writes every callback it receives into a shared trace,
// so tests can compare call orders tick by tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace testsupport {

std::vector<std::string>& Trace();

class Tracer : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Tracer";
  static void Reflect(engine::TypeBuilder<Tracer>& t);
  std::string label = "?";
  bool traceUpdate = true;
  engine::Ref<engine::GameObject> peer;
  engine::Ref<Tracer> peerTracer;
  void Awake() override { Trace().push_back(label + ".Awake"); }
  void OnEnable() override { Trace().push_back(label + ".OnEnable"); }
  void OnDisable() override { Trace().push_back(label + ".OnDisable"); }
  void Start() override { Trace().push_back(label + ".Start"); }
  void Update() override {
    if (traceUpdate) Trace().push_back(label + ".Update");
  }
  void FixedUpdate() override {
    if (traceUpdate) Trace().push_back(label + ".FixedUpdate");
  }
  void LateUpdate() override {
    if (traceUpdate) Trace().push_back(label + ".LateUpdate");
  }
  void OnDestroy() override { Trace().push_back(label + ".OnDestroy"); }
  void Hit(int amount) { Trace().push_back(label + ".Hit(" + std::to_string(amount) + ")"); }
  void Die() { Trace().push_back(label + ".Die"); }
};

// A world and a way to hang labelled tracers on its objects.
class TracerTest : public ::testing::Test {
 protected:
  Tracer* Add(engine::GameObject* o, const std::string& label, bool traceUpdate = true) {
    auto* t = o->AddComponent<Tracer>();
    t->label = label;
    t->traceUpdate = traceUpdate;
    return t;
  }
  engine::World w;
};

// Registers the test component types once.
void RegisterTestTypes();

// Frames of 1/60 s.
void Frames(engine::World& w, int n, float dt = 1.0f / 60);

std::string FixturePath(const std::string& rel);

// A temporary path of this process and test: ctest runs tests in parallel.
std::string UniqueTempPath(const std::string& stem);

}  // namespace testsupport
