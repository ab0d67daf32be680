#pragma once
// The shipped patrol scene with a crowd on its route: the scene's patrolling
// soldier and copies of it, spread over the four waypoints, and none of the
// scene's other NPCs. Used by the steady-frame test and the benchmark.
#include <string>

#include "ai/ai.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/clone.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"

namespace zorn_test {

inline bool LoadPatrolCrowd(engine::World& w, const std::string& assets, int count) {
  engine::Application::SetAssetsPath(assets);
  if (!engine::SceneManager::Of(w).LoadSceneNow("PatrolTest")) return false;
  for (const char* other : {"Sentry", "Ally 1", "Ally 2", "Bystander"})
    if (engine::GameObject* o = w.Find(other)) w.DestroyImmediate(o);
  engine::GameObject* patrol = w.Find("Patrol");
  engine::GameObject* route = w.Find("Corridor Route");
  if (!patrol || !route || route->transform().childCount() < 4) return false;
  for (int i = 1; i < count; ++i) {
    // Two abreast, a metre apart, from each waypoint in turn.
    const engine::Vector3 at = route->transform().GetChild(i % 4)->position() +
                               engine::Vector3(static_cast<float>((i / 4) % 2), 0, static_cast<float>(i / 8));
    engine::GameObject* copy = engine::Instantiate(*patrol, at, engine::Quaternion(1, 0, 0, 0));
    if (!copy) return false;
    copy->name = "Patrol " + std::to_string(i + 1);
  }
  return true;
}

}  // namespace zorn_test
