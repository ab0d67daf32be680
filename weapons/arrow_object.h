#pragma once
// An arrow: taken from the pool and launched by the bow, it flies facing its
// velocity, sticks in the first thing on its path (every physics step casts
// from where the last step began to where this one will end, and a short
// reach beyond, so no stretch of the flight goes unchecked), dealing
// its damage through the receiver of what it hit, then lies there as an
// ammunition pickup tagged "Usable", riding along with what it stuck in. If
// that goes away (destroyed, or its collider switched off) the arrow drops.
// After `waitDuration` it goes back to the pool.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/physics/physics_types.h"

namespace engine {
class BoxCollider;
class Collider;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace game {

class ArrowObject : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ArrowObject";
  static void Reflect(engine::TypeBuilder<ArrowObject>& t);

  float damage = 50;
  float damageAdd = 20;   // extra damage at a full draw
  float force = 3;        // impulse given to a body it sticks in
  float damageAddAmt = 0;  // set by the bow for this shot
  float waitDuration = 30;
  float hitCheckDist = 0.4f;
  int rayMask = -1;
  float velFactor = 0;      // set by the bow: how far it was drawn
  float visibleDelay = 0;   // set by the bow
  int objectPoolIndex = 0;  // set by the bow
  engine::Vector3 scale{1, 1, 1};

  bool hit = false;
  bool falling = false;
  double hitTime = 0;
  double startTime = 0;
  engine::Ref<engine::Collider> hitCol;

  // Called by the bow right after taking the arrow from the pool.
  void InitializeProjectile();
  // Sticks the arrow at `rayHit` (once per flight; the player and other arrows are passed by).
  void HitTarget(const engine::RaycastHit& rayHit);
  // What it is stuck in (and rides along with), if anything.
  engine::Collider* stuckIn() const { return hit && !falling ? hitCol.get() : nullptr; }
  // Lets go of what it is stuck in: detached, simulated, solid, a pickup
  // tagged "Usable", falling.
  void Free();

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  // The nearest collider along the stretch that the arrow may stick in.
  bool FirstOnPath(const engine::Vector3& from, const engine::Vector3& dir, float length, engine::RaycastHit& out);
  void Drop();
  void FollowTarget();
  engine::Ref<engine::Rigidbody> body_;
  engine::Ref<engine::BoxCollider> box_;
  engine::Ref<engine::Renderer> mesh_;
  engine::Ref<engine::Component> pickup_;  // the arrow's ammunition pickup, when it has one
  engine::Vector3 initialColSize_{1, 1, 1};
  engine::Ref<engine::Transform> rideOn_;
  engine::Vector3 ridePos_{0, 0, 0};
  engine::Quaternion rideRot_{1, 0, 0, 0};
  engine::Vector3 castFrom_{0, 0, 0};  // where the last physics step began (the launch point at first)
  std::vector<engine::RaycastHit> pathHits_;
};

}  // namespace game
