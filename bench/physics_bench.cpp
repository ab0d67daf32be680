// Physics costs: rays against a 1,000-collider scene, one step of 200
// dynamic bodies.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

// 1,000 static colliders (boxes, spheres, capsules) over 200 x 200 m, on
// three layers, a tenth of them triggers.
void BuildScatter(World& w, std::mt19937& rng) {
  std::uniform_real_distribution<float> xz(-100, 100), y(0, 20), s(0.5f, 3);
  for (int i = 0; i < 1000; ++i) {
    GameObject* o = w.CreateObject("C" + std::to_string(i));
    o->SetLayer(i % 3);
    o->transform().SetPosition({xz(rng), y(rng), xz(rng)});
    o->transform().SetRotation(Euler(0, xz(rng) * 1.8f, 0));
    Collider* c;
    switch (i % 3) {
      case 0: {
        auto* b = o->AddComponent<BoxCollider>();
        b->size = {s(rng), s(rng), s(rng)};
        c = b;
        break;
      }
      case 1: {
        auto* sp = o->AddComponent<SphereCollider>();
        sp->radius = s(rng) * 0.5f;
        c = sp;
        break;
      }
      default: {
        auto* cap = o->AddComponent<CapsuleCollider>();
        cap->radius = 0.4f;
        cap->height = s(rng) + 0.8f;
        c = cap;
      }
    }
    c->isTrigger = i % 10 == 0;
  }
  w.Frame(0.02f);
}

// 1,024 rays from 10 m up, spread over the scatter, mostly level.
std::vector<std::pair<Vector3, Vector3>> RandomRays(std::mt19937& rng) {
  std::uniform_real_distribution<float> xz(-100, 100), d(-1, 1);
  std::vector<std::pair<Vector3, Vector3>> rays;
  for (int i = 0; i < 1024; ++i) rays.push_back({{xz(rng), 10, xz(rng)}, {d(rng), d(rng) * 0.2f, d(rng)}});
  return rays;
}

void BM_RaycastThrough1000Colliders(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  std::mt19937 rng(7);
  BuildScatter(w, rng);
  const std::vector<std::pair<Vector3, Vector3>> rays = RandomRays(rng);
  size_t i = 0;
  int hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const auto& [o, dir] = rays[i++ & 1023];
    hits += Physics::Raycast(o, dir, hit, 100, kAllLayers, QueryTriggerInteraction::Ignore);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastThrough1000Colliders);

void BM_SphereCastThrough1000Colliders(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  std::mt19937 rng(7);
  BuildScatter(w, rng);
  const std::vector<std::pair<Vector3, Vector3>> rays = RandomRays(rng);
  size_t i = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const auto& [o, dir] = rays[i++ & 1023];
    benchmark::DoNotOptimize(Physics::SphereCast(o, 0.3f, dir, hit, 30));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphereCastThrough1000Colliders);

// The cost of a level's static colliders alone: one frame with one step
// (two syncs that find nothing moved, an empty Bullet step).
void BM_FrameWith1000StaticColliders(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  std::mt19937 rng(7);
  BuildScatter(w, rng);
  for (auto _ : state) w.Frame(0.02f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWith1000StaticColliders)->Unit(benchmark::kMicrosecond);

// 200 boxes and balls dropped into a walled pit, kept awake; one frame of
// one 0.02 s step (sync, step, write-back, contact callbacks).
void BM_PhysicsStep200Bodies(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  auto wall = [&](const Vector3& p, const Vector3& s) {
    GameObject* o = w.CreateObject("Wall");
    o->transform().SetPosition(p);
    o->AddComponent<BoxCollider>()->size = s;
  };
  wall({0, -0.5f, 0}, {20, 1, 20});
  wall({-10, 2, 0}, {1, 5, 20});
  wall({10, 2, 0}, {1, 5, 20});
  wall({0, 2, -10}, {20, 5, 1});
  wall({0, 2, 10}, {20, 5, 1});
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> xz(-8, 8);
  for (int i = 0; i < 200; ++i) {
    GameObject* o = w.CreateObject("Body");
    o->transform().SetPosition({xz(rng), 1 + i * 0.1f, xz(rng)});
    if (i % 2) o->AddComponent<SphereCollider>()->radius = 0.4f;
    else o->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
    o->AddComponent<Rigidbody>()->sleepThreshold = 0;
  }
  for (int i = 0; i < 150; ++i) w.Frame(0.02f);  // into a pile
  for (auto _ : state) w.Frame(0.02f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep200Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
