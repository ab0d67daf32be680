/*
 * Turns trigger contacts with the player into water state on the walker. Entering and staying both
 * run EnterWater, which compares the heights of the body and the eyes with the surface, so the
 * flags follow the body as it sinks or rises. Leaving clears them through Reset. The start times
 * are stamped only when a state begins, not on each step.
 */
#include "player/course_water.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "player/footsteps.h"
#include "player/fps_rigid_body_walker.h"

namespace game {

void CourseWater::Reflect(engine::TypeBuilder<CourseWater>&) {}

void CourseWater::Start() {
  volume_ = GetComponent<engine::Collider>();
  splash_ = gameObject().AddComponent<engine::AudioSource>();
  splash_->playOnAwake = false;
  splash_->spatialBlend = 0;
}

// Without a collider the object's own height serves as the surface.
float CourseWater::Surface() const { return volume_ ? volume_->bounds().max().y : transform().position().y; }

FPSRigidBodyWalker* CourseWater::WalkerOf(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return nullptr;
  return other.gameObject().GetComponent<FPSRigidBodyWalker>();
}

void CourseWater::Reset(FPSRigidBodyWalker& w) {
  w.inWater = w.swimming = w.belowWater = w.holdingBreath = false;
  w.canWaterJump = true;
}

void CourseWater::EnterWater(engine::Collider& other, FPSRigidBodyWalker& w) {
  const double now = engine::Time::time();
  w.inWater = true;
  const float top = other.bounds().max().y;
  const float surface = Surface();
  // Swimming begins with the body's top at most 0.95 above the surface, being below water at 0.9.
  // With the surface at 2, a top at 2.92 swims but is not yet below; at 2.88 it is both.
  if (top - 0.95f <= surface) {
    w.swimming = true;
    // The flag is cleared only on exit, so wading in the shallows and swimming again keeps the
    // first start time of this visit.
    if (!swimTimeState_) {
      w.swimStartTime = now;
      swimTimeState_ = true;
    }
    w.belowWater = top - 0.9f <= surface;
  } else {
    w.swimming = false;
  }
  if (w.eyePos().y <= surface) {
    // Stamped only as the eyes go under; coming up ends the hold, so the next dive counts afresh.
    if (!w.holdingBreath) {
      w.diveStartTime = now;
      w.holdingBreath = true;
    }
  } else {
    w.holdingBreath = false;
  }
}

void CourseWater::OnTriggerEnter(engine::Collider& other) {
  FPSRigidBodyWalker* w = WalkerOf(other);
  if (!w) return;
  const bool splash = w->jumping || !w->grounded;  // walking in makes none
  EnterWater(other, *w);
  if (!splash) return;
  if (const auto* steps = w->CameraObj.get() ? w->CameraObj->GetComponent<Footsteps>() : nullptr)
    if (steps->waterLand && splash_) splash_->PlayOneShot(steps->waterLand, 1);
}

void CourseWater::OnTriggerStay(engine::Collider& other) {
  if (FPSRigidBodyWalker* w = WalkerOf(other)) EnterWater(other, *w);
}

void CourseWater::OnTriggerExit(engine::Collider& other) {
  if (FPSRigidBodyWalker* w = WalkerOf(other)) {
    Reset(*w);
    swimTimeState_ = false;
  }
}

}  // namespace game
