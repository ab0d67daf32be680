#include "player/camera_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "player/cam_and_weap_anims.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/recenter_link.h"
#include "player/smooth_mouse_look.h"
#include "player/weapon_links.h"

namespace game {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;

namespace {
constexpr Vector3 kUp{0, 1, 0};
// The orbit may pass through these.
bool PassesThrough(const engine::RaycastHit& hit) {
  // A hit without a collider has no tag to test and counts as solid.
  if (!hit.collider) return false;
  const std::string& tag = hit.collider->gameObject().tag;
  return tag == "Usable" || tag == "NoHitMark";
}
}  // namespace

void CameraControl::Reflect(engine::TypeBuilder<CameraControl>& t) {
  using C = CameraControl;
  t.field("playerObj", &C::playerObj)
      .field("camSmoothSpeed", &C::camSmoothSpeed)
      .field("landTime", &C::landTime)
      .field("landAmt", &C::landAmt)
      .field("walkStrafeRoll", &C::walkStrafeRoll)
      .field("sprintStrafeRoll", &C::sprintStrafeRoll)
      .field("constantLooking", &C::constantLooking)
      .field("allowThirdPerson", &C::allowThirdPerson)
      .field("allowFirstPerson", &C::allowFirstPerson)
      .field("offset", &C::offset)
      .field("minZoom", &C::minZoom)
      .field("maxZoom", &C::maxZoom)
      .field("verticalMin", &C::verticalMin)
      .field("verticalMax", &C::verticalMax)
      .field("sphereSizeTpCol", &C::sphereSizeTpCol)
      .field("rayTestPadding", &C::rayTestPadding)
      .field("fpZoomHeadHeight", &C::fpZoomHeadHeight)
      .field("tpModeSwitchZoomDist", &C::tpModeSwitchZoomDist)
      .field("clipMask", &C::clipMask);
}

// The player's aim component, looked up once it is there (it lives and goes
// with the player object, like the walker).
AimLink* CameraControl::Aim() {
  if (!aim_)
    if (engine::GameObject* p = playerObj.get()) aim_ = p->GetComponent<AimLink>();
  return aim_;
}

void CameraControl::Start() {
  camObj_ = transform().parent();
  if (camObj_) {
    look_ = camObj_->gameObject().GetComponent<SmoothMouseLook>();
    anims_ = camObj_->gameObject().GetComponent<CamAndWeapAnims>();
  }
  if (engine::GameObject* p = playerObj.get()) {
    walker_ = p->GetComponent<FPSRigidBodyWalker>();
    input_ = p->GetComponent<InputControl>();
    // The parent at the start is the reference for Update: any other parent later means the player
    // is riding on something.
    normalParent_ = p->transform().parent();
    // Both positions start at the player, so the smoothing does not glide in from the origin.
    tempLerpPos = targetPos = p->transform().position();
  }
  if (walker_) dampOrg = walker_->midPos;
  lerpSpeedAmt = camSmoothSpeed;
  offsetAmt = offset;
  currentDistance = zoomDistance = 0;
}

// Returns the correction to add to zoomDistance, with 0 meaning a clear view. For a `dir` of
// length 1, a zoom of 4, a hit at 2.5 and a padding of 0.2, it gives 2.5 - 4 + 0.2 = -1.3.
float CameraControl::AdjustLineOfSight(const Vector3& centre, const Vector3& dir) const {
  // `dir` is longer than 1 when the orbit sits off to the side: the cast
  // follows the camera's own line, and its hit is given back in units of `dir`.
  const float len = glm::length(dir);
  if (!(len > 0) || zoomDistance <= 0) return 0;
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(centre, sphereSizeTpCol, dir / len, hit, zoomDistance * len, clipMask,
                                   engine::QueryTriggerInteraction::Ignore))
    return 0;
  if (PassesThrough(hit)) return 0;
  return hit.distance / len - zoomDistance + rayTestPadding;
}

// Dips the weapon briefly after a landing. Touching the ground stamps the start time once, and
// landState blocks another dip until the player has left the ground again with the last one over.
// The value falls for the first half of landTime and climbs back in the second. With landAmt 2 and
// landTime 0.5 it reaches about -0.5, so gunDown is -0.15, or -0.05 while aiming.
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
    // Uneven frame times leave a small remainder after the climb, which is cleared here.
    landValue = 0;
  }
  const bool aiming = input_ && input_->zoomHold;
  gunDown = landValue * (aiming ? 0.1f : 0.3f);
  if (AimLink* aim = Aim()) aim->jumpAmt = now < movingTime + 0.75 ? 0 : gunDown;
}

void CameraControl::ToggleThirdPerson(double now, float dt, bool aiming) {
  if (!allowThirdPerson || !input_) return;
  if (input_->toggleCameraDown) {
    tpPressTime = now;
    tpPressState = false;
    if (!thirdPersonActive) {
      thirdPersonActive = true;
      // The press that enters third person is marked as used, so its own release does not switch
      // straight back.
      tpPressState = true;
    }
  }
  if (!input_->toggleCameraHold) {
    // A tap is a release within 30 frames at the current frame time, which is 0.5 s at 60 frames a
    // second. It only requests the switch; ThirdPerson carries it out.
    if (!tpPressState && now - tpPressTime < 30 * dt) {
      if (!thirdPersonActive) thirdPersonActive = true;
      else if (allowFirstPerson && !tpSwitching) tpSwitching = true;
    }
    rotating = false;
    tpPressState = true;
  } else if (now - tpPressTime > 0.2 && !aiming) {
    rotating = true;
  }
}

void CameraControl::ScopedWeaponSwitch(double now, bool aiming) {
  if (!camObj_) return;
  const InventoryLink* inv = camObj_->gameObject().GetComponentInChildren<InventoryLink>();
  const HeldWeapon* weapon = inv ? inv->currentWeapon() : nullptr;
  if (!weapon || !weapon->fpZoomForTp) return;
  // Waits until the weapon is ready after a switch. tpScopeState records that the view was third
  // person, so letting go of the aim restores it, while a player already in first person is left
  // there.
  if (aiming && thirdPersonActive && !tpSwitching && now > inv->switchTime + weapon->readyTimeAmt) {
    thirdPersonActive = false;
    tpScopeState = true;
  } else if (!aiming && tpScopeState) {
    thirdPersonActive = true;
    tpScopeState = false;
  }
}

void CameraControl::FirstPersonRoll(float dt) {
  const AimLink* aimNow = Aim();
  returnSpeedAmt = Time::timeSinceLevelLoad() < 1 ? 32
                   : !aimNow                      ? 4
                   : viewUnderwater               ? aimNow->rollReturnSpeedSwim
                                                  : aimNow->rollReturnSpeed;
  const float rollAmt = walker_->canRun ? sprintStrafeRoll : walkStrafeRoll;
  transform().SetLocalRotation(
      engine::Slerp(transform().localRotation(), engine::Identity(), engine::Clamp01(dt * returnSpeedAmt)));
  const float deltaAmt = engine::Clamp(dt, 0.0f, 1.0f) * 75;
  Vector3 angleAnim = anims_ ? anims_->camAngleAnim : Vector3(0);
  if (const AimLink* aim = Aim()) angleAnim *= aim->camAngleBobAmt;
  Vector3 e = transform().localEulerAngles();
  e.x += -angleAnim.y * deltaAmt + deltaAmt * CameraAnglesAnim.x;
  e.y += -angleAnim.x * deltaAmt + deltaAmt * CameraAnglesAnim.y;
  e.z += -angleAnim.z * deltaAmt + deltaAmt * CameraAnglesAnim.z - 3 * walker_->leanAmt * dt * returnSpeedAmt -
         walker_->inputX * rollAmt * dt * returnSpeedAmt;
  transform().SetLocalEulerAngles(e);
}

void CameraControl::EnterThirdPerson(double now) {
  if (look_) {
    look_->playerMovedTime = now;
    look_->rotationX = camObj_->localEulerAngles().y;
  }
  camRotation = camObj_->rotation();
  currentDistance = 0;
  distanceVelocity_ = 0;
  // The orbit opens just inside the switching distance and eases out from there to 65% of maxZoom,
  // for example 2.6 of 4.
  smoothedDistance = tpModeSwitchZoomDist - (walker_->canRun ? 0.35f : 0.2f);
  zoomDistance = maxZoom * 0.65f;
  tpState = true;
}

void CameraControl::LeaveThirdPerson() {
  // The first-person view takes over the orbit's aim without a jump.
  const Quaternion base = look_ ? look_->originalRotation : engine::Identity();
  const Quaternion q = base * engine::Euler(-vertical, horizontal, 0);
  camObj_->SetRotation(q);
  transform().SetRotation(q);
  if (look_) {
    look_->rotationX = horizontal;
    look_->rotationY = vertical;
    // Recoil is cleared because `vertical` already contains recoilY; keeping it would count it
    // twice.
    look_->horizontalDelta = look_->recoilX = look_->recoilY = 0;
    look_->xQuaternion = look_->yQuaternion = engine::Identity();
  }
  tpState = false;
}

void CameraControl::ThirdPerson(double now, float dt, float sdt, bool aiming) {
  if (!tpState) EnterThirdPerson(now);
  const float ts = Time::timeScale();
  if (look_) {
    look_->thirdPerson = true;
    vertical = SmoothMouseLook::ClampAngle(look_->rotationY + look_->recoilY, verticalMin, verticalMax);
    horizontal = SmoothMouseLook::ClampAngle(look_->rotationX, -360, 360);
  }
  smoothedDistance = engine::Lerp(smoothedDistance, zoomDistance, engine::Clamp01(sdt * 9));
  // The stance offset moves the whole orbit, its centre and the camera on it.
  const float stance = stancePosAmt;
  targetPos2 = camPos + kUp * (offsetAmt.y * 1.25f + stance);
  const Quaternion base = look_ ? look_->originalRotation : engine::Identity();
  // Dividing by the time scale makes the turn independent of slow motion: a 60 Hz frame gives 0.35
  // at normal speed, and 0.35 again at half speed, where sdt is halved. Update admits only a scale
  // above 0.
  camRotation = engine::Slerp(camRotation, base * engine::Euler(-vertical, horizontal, 0),
                              engine::Clamp01(sdt * 0.35f * 60 / ts));
  // The sideways part is divided by the distance so that it comes out as offsetAmt.x once
  // multiplied back: 0.5 at distance 2 is 0.25 per unit. At distance 0 the last direction is kept.
  if (smoothedDistance != 0) direction = camRotation * Vector3(-offsetAmt.x / smoothedDistance, 0, -1);

  if (tpSwitching) {
    offsetAmt.x = engine::Lerp(offsetAmt.x, 0, engine::Clamp01(dt * 6));
    offsetAmt.y = engine::Lerp(offsetAmt.y, fpZoomHeadHeight, engine::Clamp01(dt * 6));
    zoomDistance = tpModeSwitchZoomDist;
    currentDistance = engine::SmoothDamp(currentDistance, 0, distanceVelocity_, 0.075f, dt);
    // Easing never quite arrives, so coming within 0.2 ends the switch. The early return leaves
    // the posing to the first-person branch of Update in the same frame.
    if (smoothedDistance < tpModeSwitchZoomDist + 0.2f) {
      smoothedDistance = currentDistance = targetDistance = zoomDistance = 0;
      thirdPersonActive = tpSwitching = false;
      offsetAmt = offset;
      return;
    }
  } else {
    targetDistance = AdjustLineOfSight(targetPos2, direction);
    // The correction may lag at most 0.5 behind the cast, so a wall that appears suddenly pulls
    // the camera in quickly.
    currentDistance = std::min(targetDistance + 0.5f,
                               engine::SmoothDamp(currentDistance, targetDistance, distanceVelocity_, 0.15f, dt));
    offsetAmt = glm::mix(offsetAmt, offset, engine::Clamp01(dt * 6));
    if (aiming) {
      // The zoom is remembered on the first aiming frame only; later frames would store minZoom
      // over it.
      if (!zoomState) {
        previousZoomDist = zoomDistance;
        zoomState = true;
      }
      zoomDistance = minZoom;
    } else {
      if (zoomState) {
        zoomDistance = previousZoomDist;
        zoomState = false;
      }
      if (rotating)
        zoomDistance = engine::Clamp(zoomDistance - 5 * engine::Input::GetAxis("Mouse Scroll Wheel"), minZoom, maxZoom);
    }
  }

  // The body turns with the view while it is in use; idle, the camera
  // alone circles it.
  const bool moving = walker_->moving;
  const bool using_ = moving || aiming || constantLooking || (input_ && (input_->fireHold || input_->grenadeHold));
  if (!rotating && using_) camObj_->SetRotation(camRotation);
  // With a zoom of 4 and a settled correction of -1.3 the reach is 2.7, and the limit below takes
  // the padding off again to give the hit distance, 2.5.
  float reach = currentDistance + smoothedDistance;
  // Never past the geometry the cast found: while zooming in, the eased
  // distance runs ahead of the one the cast was made for.
  if (targetDistance != 0) reach = std::min(reach, targetDistance + zoomDistance - rayTestPadding);
  Vector3 at = camPos + direction * std::max(0.0f, reach) + kUp * (offsetAmt.y + stance);
  // And never behind anything seen from the eyes: the orbit centre above the
  // head may itself be inside a low ceiling, where the cast finds nothing.
  engine::RaycastHit block;
  if (engine::Physics::Linecast(camPos, at, block, clipMask, engine::QueryTriggerInteraction::Ignore) &&
      !PassesThrough(block)) {
    const Vector3 way = at - camPos;
    // Stops short of the obstacle by the sphere's radius: a hit at 1.0 on a 2.0 line with radius
    // 0.3 leaves 0.7, or 0.35 of the way. A hit closer than the radius puts the camera at the
    // eyes.
    at = camPos + way * (std::max(0.0f, block.distance - sphereSizeTpCol) / glm::length(way));
  }
  transform().SetPositionAndRotation(at, camRotation);
  if (!moving) {
    if (AimLink* aim = Aim()) aim->side = aim->raise = 0;
  }
}

void CameraControl::Update() {
  const double now = Time::time();
  const float dt = Time::deltaTime();
  const float sdt = Time::smoothDeltaTime();
  engine::GameObject* player = playerObj.get();
  if (Time::timeScale() > 0 && dt > 0 && sdt > 0 && now > 0 && player && walker_ && camObj_) {
    const bool aiming = input_ && input_->zoomHold;
    ToggleThirdPerson(now, dt, aiming);
    ScopedWeaponSwitch(now, aiming);

    // Follow the body; no lag right after a teleport, almost none on a platform.
    targetPos = player->transform().position();
    if (!thirdPersonActive) targetPos += player->transform().right() * walker_->leanPos;
    if (now < movingTime + 0.75) {
      lerpSpeedAmt = 0;
    } else {
      const bool riding = walker_->playerParented || player->transform().parent() != normalParent_;
      const float goal = riding ? 0.01f : camSmoothSpeed;
      lerpSpeedAmt = engine::MoveTowards(lerpSpeedAmt, goal, dt);
    }
    const RecenterLink* recenter = player->GetComponent<RecenterLink>();
    if (recenter && now < recenter->worldRecenterTime + 0.1 * Time::timeScale()) {
      tempLerpPos = targetPos;  // the world just moved under the body: no smoothing across the jump
      dampVelocity_ = Vector3(0);
    } else {
      tempLerpPos = lerpSpeedAmt > 0
                        ? engine::SmoothDamp(tempLerpPos, targetPos, dampVelocity_, lerpSpeedAmt, sdt)
                        : targetPos;
    }
    dampOrg = walker_->camDampSpeed > 0
                  ? engine::SmoothDamp(dampOrg, walker_->midPos, dampVel_, walker_->camDampSpeed, dt)
                  : walker_->midPos;
    stancePos = walker_->crouched && walker_->moving ? offsetAmt.y * 0.5f
                : walker_->prone                     ? offsetAmt.y * -0.7f
                : walker_->swimming && aiming        ? offsetAmt.y * -0.3f
                                                     : 0.0f;
    stancePosAmt = engine::Lerp(stancePosAmt, stancePos, engine::Clamp01(dt * 4));

    Vector3 posAnim = anims_ ? anims_->camPosAnim : Vector3(0);
    if (const AimLink* aim = Aim()) {
      posAnim.x *= aim->camPositionBobAmt.x;
      posAnim.y *= aim->camPositionBobAmt.y;
    }
    camPos = tempLerpPos + player->transform().right() * posAnim.x + Vector3(0, dampOrg + posAnim.y, 0);
    camObj_->SetPosition(camPos);
    if (thirdPersonActive) ThirdPerson(now, dt, sdt, aiming);
    if (!thirdPersonActive) {
      if (tpState) LeaveThirdPerson();
      transform().SetPosition(camPos);
      if (look_) look_->thirdPerson = false;
      FirstPersonRoll(dt);
    }
  }
  LandingDip(dt, now);
}

}  // namespace game
