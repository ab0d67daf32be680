#include "world/ladder.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"

namespace game {

void Ladder::Reflect(engine::TypeBuilder<Ladder>& t) {
  ZORN_FIELD(t, playerObj);
  ZORN_FIELD(t, playClimbingAudio);
}

// The step the collider comes in is its first step in the volume.
void Ladder::OnTriggerEnter(engine::Collider& other) { Hold(other); }
void Ladder::OnTriggerStay(engine::Collider& other) { Hold(other); }

void Ladder::Hold(const engine::Collider& other) {
  FPSRigidBodyWalker* w = WalkerFor(other);
  if (!w) return;
  if (!w->climbing) TraceClimb(true, false);
  w->climbing = true;
  if (!playClimbingAudio) w->noClimbingSfx = true;
  // Crouch held without moving (the way down) leaves the crouch press
  // unhandled, so it crouches once the body is off the ladder.
  const InputControl* input = playerObj ? playerObj->GetComponent<InputControl>() : nullptr;
  if (std::fabs(w->inputY) < 0.1f && input && input->crouchHold) w->crouchState = false;
}

void Ladder::OnTriggerExit(engine::Collider& other) {
  FPSRigidBodyWalker* w = WalkerFor(other);
  if (!w) return;
  if (w->climbing) TraceClimb(false, false);
  w->climbing = false;
  w->landStartTime = engine::Time::time() + 0.25;
  w->jumpBtn = false;
  w->noClimbingSfx = false;
}

}  // namespace game
