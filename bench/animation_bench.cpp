// Cost per frame of animators and particle systems.
#include <benchmark/benchmark.h>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/effects/particle_system.h"

using namespace engine;

namespace {
// The clips reach these fields by type and field name, so the strings in Reflect must match those
// in RingController.
struct BenchRig : Component {
  static constexpr const char* kTypeName = "BenchAnimRig";
  static void Reflect(TypeBuilder<BenchRig>& t) { t.field("camPosAnim", &BenchRig::camPosAnim).field("weapPosAnim", &BenchRig::weapPosAnim); }
  Vector3 camPosAnim{0}, weapPosAnim{0};
};

// Four looping states in a ring (each leaves after one loop), each clip
// with curves on six fields.
std::shared_ptr<const AnimatorController> RingController() {
  auto c = std::make_shared<AnimatorController>();
  for (int s = 0; s < 4; ++s) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 0.5f;
    // Two fields with three parts each give the six curves.
    for (const char* field : {"camPosAnim", "weapPosAnim"})
      for (int part = 0; part < 3; ++part) {
        ClipCurve curve;
        curve.component = BenchRig::kTypeName;
        curve.field = field;
        curve.kind = FieldKind::Vector3;
        curve.part = part;
        // The first and last values are both 0 and the last key falls on the clip's length, so the
        // loop closes without a jump.
        curve.curve.keys = {{0, 0}, {0.1f, 0.5f}, {0.25f, 1}, {0.4f, -0.5f}, {0.5f, 0}};
        clip->curves.push_back(curve);
      }
    AnimatorState state;
    state.name = "S" + std::to_string(s);
    state.clip = clip;
    c->states.push_back(state);
    AnimatorTransition t;
    t.from = s;
    // State 3 leads back to state 0. Indices refer to the order of pushes into states, so a
    // transition may name a state that is added in a later pass.
    t.to = (s + 1) % 4;
    t.hasExitTime = true;
    t.exitTime = 1;
    c->transitions.push_back(t);
  }
  return c;
}
}  // namespace

// 100 animators with 4 states and curves on 6 fields: one frame.
static void BM_Frame100Animators(benchmark::State& state) {
  Log::SetEcho(false);
  TypeOf<BenchRig>();
  World w;
  // One controller is shared by all 100 animators.
  auto controller = RingController();
  for (int i = 0; i < 100; ++i) {
    GameObject* o = w.CreateObject("Rig");
    o->AddComponent<BenchRig>();
    o->AddComponent<Animator>()->controller = controller;
  }
  // An untimed first frame keeps start-up work out of the measurement; the other benchmarks here
  // do likewise.
  w.Frame(1.0f / 60);
  for (auto _ : state) w.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Frame100Animators);

// 20 particle systems of 256 live particles each: one frame.
static void BM_Frame20ParticleSystems(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  for (int i = 0; i < 20; ++i) {
    auto* p = w.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    // With no steady emission, the Emit call alone sets the particle count. The lifetime of a
    // million seconds is about 60 million frames at this step, so particles do not expire during
    // the run.
    p->emissionRate = 0;
    p->startLifetime = 1e6f;
    p->gravityModifier = 1;
    p->Emit(256);
  }
  w.Frame(1.0f / 60);
  for (auto _ : state) w.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 20 * 256);
}
BENCHMARK(BM_Frame20ParticleSystems);

// The empty frame, for reference.
static void BM_FrameEmptyWorld(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  // Warmed up and stepped like the two above, so its time can be set against theirs.
  w.Frame(1.0f / 60);
  for (auto _ : state) w.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameEmptyWorld);
