// Steady-state frames of animators (states, transitions, curves, events)
// and playing particle systems allocate nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/alloc_count.h"
#include "engine/animation/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/effects/particle_system.h"
#include "support/temp_assets.h"

using namespace engine;

namespace {
// The target of the animation: six float curves write into its two vectors, and the clip event
// calls Step, whose count proves that events arrived.
struct Rig : Component {
  static constexpr const char* kTypeName = "AllocTestRig";
  static void Reflect(TypeBuilder<Rig>& t);
  Vector3 camPosAnim{0}, weapPosAnim{0};
  int steps = 0;
  void Step() { ++steps; }
};
// The clips refer to the component, its fields and the message by these strings, so a name changed
// here must be changed in WriteController too.
void Rig::Reflect(TypeBuilder<Rig>& t) {
  t.field("camPosAnim", &Rig::camPosAnim).field("weapPosAnim", &Rig::weapPosAnim).message("Step", &Rig::Step);
}

// Four states, each a clip with curves on six fields and one event.
void WriteController(const testsupport::TempAssets& assets) {
  std::string states, transitions;
  const char* names[] = {"A", "B", "C", "D"};
  // Each clip lasts 0.5 s, or 30 frames, and sends Step halfway through.
  for (int s = 0; s < 4; ++s) {
    std::string curves;
    for (const char* field : {"camPosAnim", "weapPosAnim"})
      for (const char* part : {"x", "y", "z"})
        curves += std::string(curves.empty() ? "" : ",") + R"({"component": "AllocTestRig", "property": ")" + field +
                  "." + part + R"(", "keys": [[0, 0], [0.2, 1], [0.4, -1], [0.5, 0]]})";
    assets.Write(std::string("animations/") + names[s] + ".json",
                 R"({"length": 0.5, "curves": [)" + curves + R"(], "events": [{"time": 0.25, "function": "Step"}]})");
    // D alone does not loop, as it is left by exitTime after one play; the others loop until a
    // parameter moves them on.
    states += std::string(s ? "," : "") + R"({"name": ")" + names[s] + R"(", "clip": "animations/)" + names[s] +
              R"(.json", "loop": )" + (s == 3 ? "false" : "true") + "}";
  }
  // The states form a ring, A to B to C to D and back, with a different kind of condition on each
  // step: trigger, bool, integer and end of clip.
  transitions = R"({"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]},
                   {"from": "B", "to": "C", "conditions": [{"parameter": "Fast"}]},
                   {"from": "C", "to": "D", "conditions": [{"parameter": "State", "mode": "equals", "value": 3}]},
                   {"from": "D", "to": "A", "exitTime": 1})";
  assets.Write("animators/Rig.json", R"({"parameters": [{"name": "Go", "type": "trigger"},
      {"name": "Fast", "type": "bool"}, {"name": "State", "type": "int"}],
      "states": [)" + states + R"(], "transitions": [)" + transitions + "]}");
}
}  // namespace

TEST(SteadyState, AnimatorsAndParticleSystemsAllocateNothing) {
  testsupport::TempAssets assets;
  TypeOf<Rig>();
  WriteController(assets);
  World w;
  std::string why;
  auto controller = AnimatorController::Load("animators/Rig.json", why);
  ASSERT_TRUE(controller) << why;
  std::vector<Animator*> animators;
  std::vector<Rig*> rigs;
  for (int i = 0; i < 100; ++i) {
    GameObject* o = w.CreateObject("Rig");
    rigs.push_back(o->AddComponent<Rig>());
    auto* a = o->AddComponent<Animator>();
    a->controller = controller;
    animators.push_back(a);
  }
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < 20; ++i) {
    auto* p = w.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    p->emissionRate = 120;
    p->startLifetime = 1;
    p->gravityModifier = 1;
    systems.push_back(p);
  }
  // Allocated once outside the frame function, so the test's own copying of particles adds nothing
  // to the count.
  std::vector<Particle> buffer(256);
  auto frame = [&](int i) {
    for (size_t k = 0; k < animators.size(); ++k) {
      Animator* a = animators[k];
      // Adding k staggers the animators: each gets the trigger every 20 frames, but on different
      // frames, so they don't all change state together.
      if ((i + static_cast<int>(k)) % 20 == 0) a->SetTrigger("Go");
      // Fast flips every 10 frames and State equals 3 on one frame in four, so animators waiting
      // in B or C are soon released.
      a->SetBool("Fast", (i / 10) % 2 == 0);
      a->SetInteger("State", i % 4);
    }
    for (ParticleSystem* p : systems) {
      if (i % 15 == 0) p->Burst();
      // Particles are read, nudged and written back each frame, which puts both copy calls under
      // the allocation check.
      const int n = p->GetParticles(buffer.data(), static_cast<int>(buffer.size()));
      for (int j = 0; j < n; ++j) buffer[j].velocity.x += 0.01f;
      p->SetParticles(buffer.data(), n);
    }
    w.Frame(1.0f / 60);
  };
  for (int i = 0; i < 120; ++i) frame(i);  // every state visited, every buffer at size
  const int stepsBefore = rigs.front()->steps;
  const long n = alloccount::Measure([&] {
    // Counting on from 120 keeps the trigger and burst patterns in step with the warm-up. The
    // checks stay outside the measured function, so allocations made by the test framework are not
    // counted.
    for (int i = 120; i < 240; ++i) frame(i);
  });
  EXPECT_EQ(n, 0);
  EXPECT_GT(rigs.front()->steps, stepsBefore);  // events were sent while counting
  // At 120 particles a second living 1 s each, about 120 are alive without bursts, so this shows
  // the systems really were busy.
  EXPECT_GT(systems.front()->particleCount(), 100);
}
