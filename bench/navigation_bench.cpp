// Crowd update of 100 agents crossing a yard with walls.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"

using namespace engine;

namespace {

void Box(World& w, const Vector3& p, const Vector3& s) {
  GameObject* o = w.CreateObject("Box");
  o->transform().SetPosition(p);
  o->AddComponent<BoxCollider>()->size = s;
}

void BM_CrowdUpdate100Agents(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  Box(w, {0, -0.5f, 0}, {80, 1, 80});
  // Centres lie 14 m apart and each wall is 8 m wide, which leaves gaps of 6 m, such as x 4 to 10.
  for (int i = -2; i <= 2; ++i) Box(w, {i * 14.0f, 1, 0}, {8, 2, 0.5f});  // walls with gaps
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 100; ++i) {
    GameObject* o = w.CreateObject("Agent");
    // Five rows of 20, 3 m apart, starting at z -30 to -18.
    o->transform().SetPosition({-30.0f + (i % 20) * 3, 0, -30.0f + (i / 20) * 3});
    agents.push_back(o->AddComponent<NavMeshAgent>());
  }
  NavigationWorld& nav = NavigationWorld::Of(w);
  int frame = 0;
  // Frames 0 to 299 aim at z 30 and 300 to 599 at z -30. Each agent keeps its own x column.
  auto order = [&] {
    // Every 5 s the agents turn back to the other side.
    const float z = (frame / 300) % 2 ? -30.0f : 30.0f;
    for (size_t k = 0; k < agents.size(); ++k) agents[k]->SetDestination({-30.0f + (k % 20) * 3, 0, z});
  };
  // The count carries on into the timed loop, so the first turn comes 180 iterations in.
  for (; frame < 120; ++frame) {
    order();
    w.Frame(1.0f / 60);
  }
  for (auto _ : state) {
    order();
    // Steps navigation alone, leaving the rest of the world's frame out of the timing.
    nav.Update(1.0f / 60);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_CrowdUpdate100Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
