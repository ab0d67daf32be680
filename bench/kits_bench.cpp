// Kit costs: a physics step with falling ragdolls, a frame of waypoint movers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/kits/waypoint_mover.h"
#include "engine/kits/waypoint_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/ragdoll.h"
#include "engine/scene/clone.h"
#include "engine/services/application.h"

using namespace engine;

namespace {

// Ragdolls tumbling onto the ground, one physics step per frame, timed
// while they are still falling and settling (the dearest part).
void BM_StepWithLimpRagdolls(benchmark::State& state) {
  Application::SetAssetsPath("assets");  // run from the repository root
  const int count = static_cast<int>(state.range(0));
  World w;
  GameObject* ground = w.CreateObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
  std::vector<Ragdoll*> dolls;
  for (int i = 0; i < count; ++i) {
    const Vector3 at(static_cast<float>(i % 5) * 3, 1, static_cast<float>(i / 5) * 3);
    GameObject* o = InstantiatePrefab(w, Prefab{"templates/Ragdoll.json"}, nullptr, &at);
    if (!o) return state.SkipWithError("templates/Ragdoll.json not found: run from the repository root");
    dolls.push_back(o->GetComponent<Ragdoll>());
  }
  w.Frame(0.02f);
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % 100 == 0) {  // up again and dropped anew every 2 s of play
      state.PauseTiming();
      for (Ragdoll* d : dolls) {
        d->Revive();
        d->transform().SetPosition(d->transform().position() + Vector3(0, 0.01f, 0));
      }
      w.Frame(0.02f);
      for (Ragdoll* d : dolls) d->GoLimp({0, 0, 20}, d->transform().position() + Vector3(0, 1.3f, 0));
      state.ResumeTiming();
    }
    w.Frame(0.02f);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepWithLimpRagdolls)->Arg(1)->Arg(10);

// Ten limp ragdolls that have come to rest on the ground: what bodies lying
// about after a fight cost a step.
void BM_StepWithTenRestingRagdolls(benchmark::State& state) {
  World w;
  GameObject* ground = w.CreateObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
  std::vector<Ragdoll*> dolls;
  for (int i = 0; i < 10; ++i) {
    const Vector3 at(static_cast<float>(i % 5) * 3, 1, static_cast<float>(i / 5) * 3);
    GameObject* o = InstantiatePrefab(w, Prefab{"templates/Ragdoll.json"}, nullptr, &at);
    if (!o) return state.SkipWithError("templates/Ragdoll.json not found");
    dolls.push_back(o->GetComponent<Ragdoll>());
  }
  w.Frame(0.02f);
  for (Ragdoll* d : dolls) d->GoLimp({0, 0, 20}, d->transform().position() + Vector3(0, 1.3f, 0));
  for (int i = 0; i < 50 * 10; ++i) w.Frame(0.02f);  // ten seconds to fall and settle
  for (auto _ : state) w.Frame(0.02f);
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_StepWithTenRestingRagdolls)->Unit(benchmark::kMicrosecond);

// 200 movers on one looping path, one frame each.
void BM_FrameOf200WaypointMovers(benchmark::State& state) {
  World w;
  GameObject* p = w.CreateObject("Path");
  auto* path = p->AddComponent<WaypointPath>();
  path->loop = true;
  for (int i = 0; i < 8; ++i) {
    GameObject* point = w.CreateObject("P" + std::to_string(i), &p->transform());
    point->transform().SetPosition({static_cast<float>(i % 2) * 20, 0, static_cast<float>(i / 2) * 10});
    path->waypoints.push_back({&point->transform(), {}});
  }
  for (int i = 0; i < 200; ++i) {
    auto* m = w.CreateObject("M" + std::to_string(i))->AddComponent<WaypointMover>();
    m->path = path;
    m->speed = 3 + static_cast<float>(i % 7);
    m->StartMoving();
  }
  for (auto _ : state) w.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FrameOf200WaypointMovers);

}  // namespace
