#pragma once
// The damage half of a blast, shared by explosives and mines: every
// non-trigger collider in reach on the blast's mask (the exploding object's
// own excepted) is tested for a clear line from the centre; one in the clear
// takes the blast's damage through its receivers (by layer, each receiver
// once per blast) and, with a rigid body, the explosion's push.
#include <span>
#include <vector>

#include "engine/math/types.h"
#include "framework/damage.h"

namespace engine {
class Collider;
class GameObject;
struct RaycastHit;
}  // namespace engine

namespace game {

struct BlastReach {
  float reach = 7;           // colliders within this of the centre are collected
  int collectMask = -1;      // on these layers
  float damage = 200;        // at the centre
  float falloffRadius = 0;   // > 0: damage x clamp(1 - d / falloffRadius, 0, 1), dealt only from 1 up
  float rayLength = 0;       // > 0: a ray of this length toward each collider; 0: a line test to it
  int rayMask = -1;          // what the ray or the line test meets
  float force = 0;           // explosion impulse (already times the body's mass is applied here)
  float forceRadius = 7;
  std::span<const LayerRule> layers;
};

// The nearest hit of a ray that is not on `self` (or anything under it):
// the centre of an exploding object lies inside its own colliders.
bool NearestPastSelf(const engine::GameObject& self, const engine::Vector3& from, const engine::Vector3& dir,
                     float length, int mask, std::vector<engine::RaycastHit>& scratch, engine::RaycastHit& out);

class BlastSweep {
 public:
  BlastSweep();
  // Deals the blast of `self` centred at `at`; the number of colliders that took it.
  int Run(const engine::GameObject& self, const engine::Vector3& at, const BlastReach& reach);

 private:
  std::vector<engine::Collider*> hits_;
  std::vector<engine::RaycastHit> rayHits_;
  std::vector<DamageReceiver*> reached_;
};

}  // namespace game
