#include "weapons/weapon_pivot.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/widgets/image.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/gun_sway.h"
#include "player/fps_player.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"

namespace game {

using engine::Time;
using engine::Vector3;

namespace {
// Dead-zone zooming starts with the crosshair hidden: its colour goes on with no alpha.
void HideCrosshair(FPSPlayer* vitals) {
  if (!vitals) return;
  vitals->reticleColor.a = 0;
  if (engine::Image* c = vitals->crosshair.get()) c->color.a = 0;
  vitals->UpdateReticle(true);
}
}  // namespace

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
  if (!aim_) return;
  if (engine::GameObject* cam = aim_->CameraObj.get()) look_ = cam->GetComponent<SmoothMouseLook>();
  engine::GameObject* p = aim_->playerObj.get() ? aim_->playerObj.get() : &aim_->gameObject();
  walker_ = p->GetComponent<FPSRigidBodyWalker>();
  input_ = p->GetComponent<InputControl>();
  vitals_ = p->GetComponent<FPSPlayer>();
}

void WeaponPivot::PlayJumpAnim() {
  if (PivotAnimatorComponent) PivotAnimatorComponent->SetTrigger("WeaponJump");
}

void WeaponPivot::PlayLandAnim() {
  if (PivotAnimatorComponent) PivotAnimatorComponent->SetTrigger("WeaponLand");
}

void WeaponPivot::ToggleDeadzoneZooming() {
  deadzoneZooming = wasDeadzoneZooming = !deadzoneZooming;
  if (!deadzoneZooming) return;
  deadzoneLooking = false;
  HideCrosshair(vitals_.get());
}

engine::Quaternion WeaponPivot::aimOffset() const {
  return engine::AngleAxis(sumX, engine::kUp) * engine::AngleAxis(sumY, -engine::kRight);
}

void WeaponPivot::ToggleAndSuspend(double now, bool zoomed) {
  if (noDeadzoneAiming || (look_ && look_->thirdPerson)) {
    deadzoneLooking = false;
  } else if (input_ && input_->deadzonePress) {
    if (!deadzoneLooking) {
      deadzoneLooking = true;
      deadzoneZooming = false;
    } else {
      deadzoneLooking = false;
      if (wasDeadzoneZooming) {
        deadzoneZooming = true;
        HideCrosshair(vitals_.get());
      }
    }
  }
  if (!walker_) return;
  const WeaponBehavior* w = aim_ ? aim_->WeaponBehaviorComponent.get() : nullptr;
  const bool ready = !w || now > w->recoveryTime + w->recoveryTimeAmt + 0.1;
  // Each cause suspends the mode under its own marker; it comes back by itself.
  auto suspend = [this](bool& state, bool cause, bool mayReturn) {
    if (deadzoneLooking && cause) {
      state = true;
      deadzoneLooking = false;
    } else if (state && !cause && mayReturn) {
      state = false;
      deadzoneLooking = true;
    }
  };
  suspend(dzSprintState, walker_->sprintActive, ready);
  suspend(dzProneState, walker_->prone && walker_->moving, ready);
  suspend(dzClimbState, walker_->climbing, true);
  if (deadzoneLooking && zoomed) {
    dzAimState = true;
    deadzoneLooking = false;
  } else if (dzAimState && !zoomed) {
    dzAimState = false;
    if (!dzZoomState) deadzoneLooking = true;  // unless dead-zone zooming took over
  }
  if (!zoomed) dzZoomState = false;
}

bool WeaponPivot::ZoomFlags(bool zoomed) {
  if (!deadzoneZooming) {
    if (aim_) aim_->dzAiming = false;
    return deadzoneLooking;
  }
  const WeaponBehavior* w = aim_ ? aim_->WeaponBehaviorComponent.get() : nullptr;
  if (!zoomed || !w || w->zoomIsBlock || w->zoomFOV <= maxFreeAimFOV) {
    if (aim_) aim_->dzAiming = false;
    return false;
  }
  if (aim_) aim_->dzAiming = true;
  dzZoomState = wasDeadzoneZooming = true;
  return true;
}

void WeaponPivot::ApplyYaw() {
  const float turn = engine::DeltaAngle(transform().localEulerAngles().y, sumX);
  if (turn == 0) return;
  const engine::Transform* point = aim_ ? aim_->pivot.get() : nullptr;
  const engine::Transform* holder = transform().parent();
  transform().RotateAround(point ? point->position() : transform().position(), holder ? holder->up() : engine::kUp,
                           turn);
}

void WeaponPivot::Centre(bool zoomed, float dt) {
  if (dzActive_) {
    // The view takes over where the weapon pointed.
    dzActive_ = false;
    if (look_) {
      look_->rotationX += sumX;
      look_->rotationY += sumY;
      look_->dzAiming = false;
    }
    if (sway_) sway_->dzAiming = false;
    x = y = sumX = sumY = 0;
    xVel_ = yVel_ = 0;
  }
  const float sdt = Time::smoothDeltaTime();
  transform().SetLocalPosition(engine::MoveTowards(transform().localPosition(), Vector3(0), 0.005f * sdt));
  const bool sprinting = walker_ && walker_->sprintActive;
  const bool leading = swayLeadingMode && !zoomed && !sprinting && !(look_ && look_->thirdPerson);
  xTarg = yTarg = 0;
  if (leading && input_) {
    xTarg = input_->lookX * swayAmount;
    yTarg = input_->lookY * swayAmount;
  }
  leadingCrosshair = leading && swayLeadingFollowCrosshair;
  x = engine::SmoothDampAngle(x, xTarg, xVel_, neutralSpeed, dt);
  y = engine::SmoothDampAngle(y, yTarg, yVel_, neutralSpeed, dt);
  sumX = x;
  sumY = y;
}

void WeaponPivot::TurnInDeadZone() {
  leadingCrosshair = false;
  if (!dzActive_) {
    dzActive_ = true;
    if (look_) look_->dzAiming = true;
    if (sway_) {
      sway_->dzAiming = true;
      sway_->swayAmount = swayAmount;
    }
  }
  const WeaponBehavior* w = aim_ ? aim_->WeaponBehaviorComponent.get() : nullptr;
  const float horizontalDZ = w ? w->horizontalDZ : 48, upper = w ? w->verticalDZUpper : 31,
              lower = w ? w->verticalDZLower : 12;
  const float lookX = input_ ? input_->lookX : 0, lookY = input_ ? input_->lookY : 0;
  const float ts = Time::timeScale();
  // Up is positive here; the limits count up `verticalDZUpper`, down `verticalDZLower`.
  const float turnX = lookX * horizontalSpeed, turnY = lookY * verticalSpeed;
  const float wantX = sumX + turnX, wantY = sumY + turnY;
  sumX = engine::Clamp(wantX, -horizontalDZ, horizontalDZ);
  sumY = engine::Clamp(wantY, -lower, upper);
  if (look_) {
    const float sens = look_->sensitivityAmt * ts;
    if (wantX != sumX) look_->rotationX += lookX * sens;  // HorizontalLook
    if (wantY != sumY) look_->rotationY += (look_->invertVerticalLook ? -1 : 1) * lookY * sens;  // VerticalLook
  }
  x = sumX;
  y = sumY;
  xVel_ = yVel_ = 0;
}

void WeaponPivot::Update() {
  const float ts = Time::timeScale(), dt = Time::deltaTime(), sdt = Time::smoothDeltaTime();
  if (!(ts > 0) || !(dt > 0) || !(sdt > 0)) return;
  const FPSPlayer* vitals = vitals_.get();
  const bool zoomed = vitals && vitals->zoomed;
  ToggleAndSuspend(Time::time(), zoomed);
  const bool on = ZoomFlags(zoomed);
  const WeaponBehavior* w = aim_ ? aim_->WeaponBehaviorComponent.get() : nullptr;
  if (!on || !w || w->unarmed || (look_ && look_->thirdPerson)) Centre(zoomed, dt);
  else TurnInDeadZone();
  ApplyYaw();
}

}  // namespace game
