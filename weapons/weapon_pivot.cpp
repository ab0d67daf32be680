/*
 * Eases the weapon pivot back to its rest place and passes jump and landing triggers to its
 * animator. Start looks up the components it works with, beginning from the root and the parent,
 * and keeps plain pointers to them. Update then clears the dead-zone flags on those it found and
 * brings the local position and the view angles toward zero. Reflect registers the fields and the
 * methods that are reached by message name.
 */
#include "weapons/weapon_pivot.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/gun_sway.h"
#include "weapons/ironsights.h"

namespace game {

using engine::Time;
using engine::Vector3;

void WeaponPivot::Reflect(engine::TypeBuilder<WeaponPivot>& t) {
  ZORN_FIELD(t, noDeadzoneAiming);
  ZORN_FIELD(t, deadzoneLooking);
  ZORN_FIELD(t, swayLeadingMode);
  ZORN_FIELD(t, swayLeadingFollowCrosshair);
  ZORN_FIELD(t, verticalSpeed);
  ZORN_FIELD(t, horizontalSpeed);
  ZORN_FIELD(t, swayAmount);
  ZORN_FIELD(t, neutralSpeed);
  ZORN_FIELD(t, animSpeed);
  ZORN_FIELD(t, maxFreeAimFOV);
  ZORN_FIELD(t, animOffsetTarg);
  // The strings are the names senders use, so renaming a method here must leave its string alone
  // or change the senders too.
  t.message("PlayJumpAnim", &WeaponPivot::PlayJumpAnim)
      .message("PlayLandAnim", &WeaponPivot::PlayLandAnim)
      .message("ToggleDeadzoneZooming", &WeaponPivot::ToggleDeadzoneZooming)
      .message("ToggleSwayLeadingMode", &WeaponPivot::ToggleSwayLeadingMode);
}

void WeaponPivot::Start() {
  PivotAnimatorComponent = GetComponent<engine::Animator>();
  if (PivotAnimatorComponent) PivotAnimatorComponent->speed = animSpeed;
  aim_ = transform().root().gameObject().GetComponentInChildren<Ironsights>(true);
  if (transform().parent()) sway_ = transform().parent()->gameObject().GetComponent<GunSway>();
  // Without an Ironsights the view, walker and input pointers stay null, which is why Update tests
  // each pointer before use.
  if (!aim_) return;
  if (engine::GameObject* cam = aim_->CameraObj.get()) look_ = cam->GetComponent<SmoothMouseLook>();
  // If no player object is set, the object holding the Ironsights is searched in its place.
  engine::GameObject* p = aim_->playerObj.get() ? aim_->playerObj.get() : &aim_->gameObject();
  walker_ = p->GetComponent<FPSRigidBodyWalker>();
  input_ = p->GetComponent<InputControl>();
}

void WeaponPivot::PlayJumpAnim() {
  if (PivotAnimatorComponent) PivotAnimatorComponent->SetTrigger("WeaponJump");
}

void WeaponPivot::PlayLandAnim() {
  if (PivotAnimatorComponent) PivotAnimatorComponent->SetTrigger("WeaponLand");
}

void WeaponPivot::ToggleDeadzoneZooming() {
  // Both flags take the same new value, and switching zooming on turns free looking off, so the
  // two modes are not left on together.
  deadzoneZooming = wasDeadzoneZooming = !deadzoneZooming;
  if (deadzoneZooming) deadzoneLooking = false;
}

void WeaponPivot::Update() {
  const float ts = Time::timeScale(), dt = Time::deltaTime(), sdt = Time::smoothDeltaTime();
  // In a paused game or a frame without length nothing moves, and the flags below keep their
  // values.
  if (!(ts > 0) || !(dt > 0) || !(sdt > 0)) return;
  // Free aiming inside a dead zone is not offered: the weapon stays on the
  // view's centre line, and the flags others read stay clear.
  deadzoneLooking = false;
  if (aim_) aim_->dzAiming = false;
  if (sway_) sway_->dzAiming = false;
  if (look_) look_->dzAiming = false;
  // The pivot and the weapon under it settle back on their places; the
  // weapon angles return to the centre.
  transform().SetLocalPosition(engine::MoveTowards(transform().localPosition(), Vector3(0), 0.005f * sdt));
  // The velocities live in members because the damping carries its speed from one frame to the
  // next; resetting them would make the motion jerk.
  x = engine::SmoothDampAngle(x, 0, xVel_, neutralSpeed, dt);
  y = engine::SmoothDampAngle(y, 0, yVel_, neutralSpeed, dt);
  sumX = x;
  sumY = y;
}

}  // namespace game
