#include "player/camera_control.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "player/cam_and_weap_anims.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/smooth_mouse_look.h"
#include "player/weapon_links.h"

namespace game {

using engine::Time;
using engine::Vector3;

void CameraControl::Reflect(engine::TypeBuilder<CameraControl>& t) {
  using C = CameraControl;
  t.field("playerObj", &C::playerObj)
      .field("camSmoothSpeed", &C::camSmoothSpeed)
      .field("landTime", &C::landTime)
      .field("landAmt", &C::landAmt)
      .field("walkStrafeRoll", &C::walkStrafeRoll)
      .field("sprintStrafeRoll", &C::sprintStrafeRoll);
}

void CameraControl::Start() {
  camObj_ = transform().parent();
  if (camObj_) {
    look_ = camObj_->gameObject().GetComponent<SmoothMouseLook>();
    anims_ = camObj_->gameObject().GetComponent<CamAndWeapAnims>();
  }
  if (engine::GameObject* p = playerObj.get()) {
    walker_ = p->GetComponent<FPSRigidBodyWalker>();
    normalParent_ = p->transform().parent();
    tempLerpPos = targetPos = p->transform().position();
  }
  if (walker_) dampOrg = walker_->midPos;
  lerpSpeedAmt = camSmoothSpeed;
}

void CameraControl::LandingDip(float dt, double now) {
  if (!walker_) return;
  if (walker_->fallingDistance < 1.25f && !walker_->jumping) {
    if (!landState) {
      landStartTime = now;
      landState = true;
    }
  } else if (now > landStartTime + landTime) {
    landState = false;
  }
  if (now < landStartTime + landTime) {
    const float d = landAmt * std::min(0.1f, dt);
    landValue += now < landStartTime + landTime * 0.5 ? -d : d;
  } else {
    landValue = 0;
  }
  engine::GameObject* player = playerObj.get();
  const FPSPlayer* vitals = player ? player->GetComponent<FPSPlayer>() : nullptr;
  gunDown = landValue * (vitals && vitals->zoomed ? 0.1f : 0.3f);
  if (AimLink* aim = player ? player->GetComponent<AimLink>() : nullptr)
    aim->jumpAmt = now < movingTime + 0.75 ? 0 : gunDown;
}

void CameraControl::Update() {
  const double now = Time::time();
  const float dt = Time::deltaTime();
  const float sdt = Time::smoothDeltaTime();
  engine::GameObject* player = playerObj.get();
  if (Time::timeScale() > 0 && dt > 0 && sdt > 0 && now > 0 && player && walker_ && camObj_) {
    // Follow the body; no lag right after a teleport, almost none on a platform.
    targetPos = player->transform().position() + player->transform().right() * walker_->leanPos;
    if (now < movingTime + 0.75) {
      lerpSpeedAmt = 0;
    } else {
      const float goal = player->transform().parent() == normalParent_ ? camSmoothSpeed : 0.01f;
      lerpSpeedAmt = engine::MoveTowards(lerpSpeedAmt, goal, dt);
    }
    tempLerpPos = lerpSpeedAmt > 0 ? engine::SmoothDamp(tempLerpPos, targetPos, dampVelocity_, lerpSpeedAmt, sdt)
                                   : targetPos;
    dampOrg = walker_->camDampSpeed > 0
                  ? engine::SmoothDamp(dampOrg, walker_->midPos, dampVel_, walker_->camDampSpeed, dt)
                  : walker_->midPos;

    const Vector3 posAnim = anims_ ? anims_->camPosAnim : Vector3(0);
    camPos = tempLerpPos + player->transform().right() * posAnim.x + Vector3(0, dampOrg + posAnim.y, 0);
    camObj_->SetPosition(camPos);
    transform().SetPosition(camPos);
    if (look_) look_->thirdPerson = false;

    // Roll and bob angles, each frame drawn back toward level.
    returnSpeedAmt = Time::timeSinceLevelLoad() < 1 ? 32 : 4;
    const float rollAmt = walker_->canRun ? sprintStrafeRoll : walkStrafeRoll;
    transform().SetLocalRotation(engine::Slerp(transform().localRotation(), engine::Quaternion(1, 0, 0, 0),
                                               engine::Clamp01(dt * returnSpeedAmt)));
    const float deltaAmt = engine::Clamp(dt, 0.0f, 1.0f) * 75;
    const Vector3 angleAnim = anims_ ? anims_->camAngleAnim : Vector3(0);
    Vector3 e = transform().localEulerAngles();
    e.x += -angleAnim.y * deltaAmt + deltaAmt * CameraAnglesAnim.x;
    e.y += -angleAnim.x * deltaAmt + deltaAmt * CameraAnglesAnim.y;
    e.z += -angleAnim.z * deltaAmt + deltaAmt * CameraAnglesAnim.z - 3 * walker_->leanAmt * dt * returnSpeedAmt -
           walker_->inputX * rollAmt * dt * returnSpeedAmt;
    transform().SetLocalEulerAngles(e);
  }
  LandingDip(dt, now);
}

}  // namespace game
