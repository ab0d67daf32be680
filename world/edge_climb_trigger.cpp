#include "world/edge_climb_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "player/fps_rigid_body_walker.h"

namespace game {

void EdgeClimbTrigger::Reflect(engine::TypeBuilder<EdgeClimbTrigger>& t) {
  ZORN_FIELD(t, playerObj);
  ZORN_FIELD(t, upwardPullForce);
}

void EdgeClimbTrigger::OnTriggerEnter(engine::Collider& other) { Hold(other); }
void EdgeClimbTrigger::OnTriggerStay(engine::Collider& other) { Hold(other); }

void EdgeClimbTrigger::Hold(const engine::Collider& other) {
  FPSRigidBodyWalker* w = WalkerFor(other);
  if (!w) return;
  if (!w->climbing) TraceClimb(true, true);
  w->climbing = true;
  w->noClimbingSfx = true;
  w->inputY = 1;
  w->grounded = true;
  w->jumpBtn = false;
  pullDue_ = true;
}

// A stay is heard after the step has moved the bodies, and the walker's next
// step sets the vertical speed anew: a pull given here would be lost. It is
// given in that next step instead, after the walker's, and carries the body
// through it: one pull for each step spent in the volume.
void EdgeClimbTrigger::FixedUpdate() {
  if (!pullDue_) return;
  pullDue_ = false;
  if (engine::Rigidbody* body = PlayerBody())
    body->AddForce({0, upwardPullForce, 0}, engine::ForceMode::VelocityChange);
}

void EdgeClimbTrigger::OnTriggerExit(engine::Collider& other) {
  FPSRigidBodyWalker* w = WalkerFor(other);
  if (!w) return;
  if (w->climbing) TraceClimb(false, true);
  w->climbing = false;
  w->noClimbingSfx = false;
  pullDue_ = false;
  // Pulled once: off until the player comes back through the re-arming volume.
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace game
