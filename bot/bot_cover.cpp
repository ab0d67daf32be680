#include "bot/bot_cover.h"

#include <cmath>

#include "bot/view_angles.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/physics.h"
#include "framework/layers.h"

namespace bot {

using engine::Vector3;

namespace {
// What stops a shot at the spot: the world, not the player's body (it is
// elsewhere), its lean collider or weapon models, nor pickups.
constexpr int kShotMask = ~(game::layers::Mask(game::layers::kPlayer) | game::layers::Mask(8) |
                            game::layers::Mask(20) | game::layers::Mask(9));
constexpr int kDirections = 16;
constexpr float kChest = 1.2f;  // above the mesh: what a shooter aims at
}  // namespace

bool FindCover(engine::World& world, const Vector3& feet, const Vector3& threat, float reach, Vector3& spot) {
  engine::NavigationWorld* nav = engine::NavigationWorld::Find(world);
  if (!nav) return false;
  float best = 1e9f;
  for (float radius = reach / 3; radius <= reach + 0.01f; radius += reach / 3) {
    for (int i = 0; i < kDirections; ++i) {
      const float a = static_cast<float>(i) * 6.2831853f / kDirections;
      const Vector3 at = feet + Vector3(std::sin(a) * radius, 0, std::cos(a) * radius);
      Vector3 onMesh;
      if (!nav->Snap(at, Vector3(0.5f, 2.0f, 0.5f), onMesh)) continue;
      const float away = LevelDistance(onMesh, feet);
      if (away >= best || std::fabs(onMesh.y - feet.y) > 2.0f) continue;
      const Vector3 chest = onMesh + Vector3(0, kChest, 0);
      const Vector3 to = chest - threat;
      const float distance = glm::length(to);
      if (distance < 0.5f) continue;
      engine::RaycastHit hit;
      // Hidden: something stops the line well short of the spot.
      if (!engine::Physics::Raycast(threat, to / distance, hit, distance - 0.3f, kShotMask,
                                    engine::QueryTriggerInteraction::Ignore))
        continue;
      best = away;
      spot = onMesh;
    }
  }
  return best < 1e9f;
}

}  // namespace bot
