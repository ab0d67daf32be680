#pragma once
// A ledge the player may climb over: a box trigger at its edge. While the
// player's collider stays in it the body is pulled up a little every physics
// step and climbs as on a ladder (its steps silent); on leaving, the volume
// switches its own box off, so the ledge pulls once until an
// EdgeClimbTriggerActivate volume switches it on again.
#include "framework/update_order.h"
#include "world/climbing_aid.h"

namespace game {

class EdgeClimbTrigger : public ClimbingAid {
 public:
  static constexpr const char* kTypeName = "EdgeClimbTrigger";
  // After the walker, which sets the body's vertical speed afresh each step.
  static constexpr int kExecutionOrder = game::update_order::kLedgeClimb;
  static void Reflect(engine::TypeBuilder<EdgeClimbTrigger>& t);

  float upwardPullForce = 0.3f;  // upward velocity change per physics step, m/s

  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Hold(const engine::Collider& other);

  bool pullDue_ = false;  // a step in the volume whose pull is still to come
};

}  // namespace game
