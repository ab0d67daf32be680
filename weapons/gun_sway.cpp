#include "weapons/gun_sway.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"

namespace game {

using engine::Time;
using engine::Vector3;

void GunSway::Reflect(engine::TypeBuilder<GunSway>& t) {
  ZORN_FIELD(t, swayAmount);
  ZORN_FIELD(t, dampSpeed);
}

void GunSway::Start() {
  // The rig's aim component names the camera object and the player.
  aim_ = transform().root().gameObject().GetComponentInChildren<Ironsights>(true);
  if (!aim_) return;
  if (engine::GameObject* cam = aim_->CameraObj.get()) {
    camObj_ = &cam->transform();
    look_ = cam->GetComponent<SmoothMouseLook>();
    if (auto* control = cam->GetComponentInChildren<CameraControl>()) mainCam_ = &control->transform();
  }
  engine::GameObject* p = aim_->playerObj.get() ? aim_->playerObj.get() : &aim_->gameObject();
  walker_ = p->GetComponent<FPSRigidBodyWalker>();
  player_ = p->GetComponent<FPSPlayer>();
  input_ = p->GetComponent<InputControl>();
}

void GunSway::Update() {
  const float ts = Time::timeScale(), dt = Time::deltaTime();
  WeaponBehavior* w = aim_ ? aim_->currentWeapon() : nullptr;
  if (!w || !camObj_ || !(ts > 0) || !(dt > 0)) return;
  const bool zoomed = player_ && player_->zoomed;
  const bool reloading = aim_->reloading;
  const bool gun = !w->unarmed && w->meleeSwingDelay == 0;

  // 1-2. Strength of the lag: less while aiming, least while running.
  swayVal = zoomed ? swayAmount * 0.5f : swayAmount;
  if (walker_ && walker_->canRun) {
    swingAmt = swayVal * 0.02f * w->swayAmountUnzoomed;
    swingSpeed = swayVal * 0.000025f * w->swayAmountUnzoomed;
  } else if (zoomed && gun && !reloading) {
    swingAmt = swayVal * 0.025f * w->swayAmountZoomed;
    swingSpeed = swayVal * 0.0001f * w->swayAmountZoomed;
  } else {
    swingAmt = swayVal * 0.035f * w->swayAmountUnzoomed;
    swingSpeed = swayVal * 0.00015f * w->swayAmountUnzoomed;
  }

  // 3. The view this frame: world pitch, yaw within the rig, the camera's roll.
  targetRotation.x = camObj_->eulerAngles().x;
  targetRotation.y = camObj_->localEulerAngles().y;
  zAxis1 = mainCam_ ? mainCam_->localEulerAngles().z : 0;
  zAxis2 = camObj_->localEulerAngles().z;
  targetRotation.z = engine::MoveTowardsAngle(zAxis1, zAxis2, 0.0625f * dt);
  if (!started_) {
    targetRotation2 = targetRotation;
    started_ = true;
  }

  // 4. The lag; held as it was right after a teleport.
  const double moved = look_ ? look_->playerMovedTime : -1;
  if (Time::time() >= moved + 0.2 * ts) {
    if (!dzAiming) {
      localRaise = engine::DeltaAngle(targetRotation2.x, targetRotation.x) * swingSpeed / dt;
      localSide = -engine::DeltaAngle(targetRotation2.y, targetRotation.y) * swingSpeed / dt;
    } else {
      const float lx = input_ ? input_->lookX : 0, ly = input_ ? input_->lookY : 0;
      localRaise = ly * -0.002f;
      localSide = -lx * 0.002f;
    }
    aim_->side = engine::Clamp(localSide, -swingAmt, swingAmt);
    aim_->raise = engine::Clamp(localRaise, -swingAmt, swingAmt);
  }

  // 5. The smoothed copy.
  targetRotation2.x = engine::SmoothDampAngle(targetRotation2.x, targetRotation.x, rotVel_.x, dampSpeed, dt);
  targetRotation2.y = engine::SmoothDampAngle(targetRotation2.y, targetRotation.y, rotVel_.y, dampSpeed, dt);

  // 6-7. Roll kick of the shot, camera roll and lean.
  zDamp = engine::SmoothDamp(zDamp, w->shooting ? w->randZkick : 0, zDampVel, 0.075f, dt);
  // The holder hangs under the camera object, so it already turns with the
  // view's pitch and yaw; it adds the roll.
  const float lean = walker_ ? walker_->leanPos : 0;
  transform().SetLocalEulerAngles({0, 0, zDamp + targetRotation.z - 10 * lean});
}

}  // namespace game
