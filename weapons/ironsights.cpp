#include "weapons/ironsights.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "player/cam_and_weap_anims.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/trace_kinds.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_pivot.h"

namespace game {

using engine::MoveTowards;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {

// Goes through a 3D vector with z 0, so `d` limits the length of the whole step rather than the
// step on each axis.
Vector2 MoveTowards2(const Vector2& a, const Vector2& b, float d) {
  const Vector3 v = MoveTowards(Vector3(a, 0), Vector3(b, 0), d);
  return {v.x, v.y};
}

const HeldWeaponState& HeldOf(const WeaponBehavior& w) { return w; }

}  // namespace

void Ironsights::Reflect(engine::TypeBuilder<Ironsights>& t) {
  ZORN_FIELD(t, playerObj);
  ZORN_FIELD(t, weaponObj);
  ZORN_FIELD(t, CameraObj);
  ZORN_FIELD(t, WeapCameraObj);
  ZORN_FIELD(t, pivot);
  ZORN_FIELD(t, sightsUpSnd);
  ZORN_FIELD(t, sightsDownSnd);
  ZORN_FIELD(t, defaultFov);
  ZORN_FIELD(t, sprintFov);
  ZORN_FIELD(t, weaponCamFovDiff);
  ZORN_FIELD(t, FovSmoothSpeed);
  ZORN_FIELD(t, zoomMode);
  ZORN_FIELD(t, rollReturnSpeed);
  ZORN_FIELD(t, rollReturnSpeedSwim);
  ZORN_FIELD(t, walkPositionBob);
  ZORN_FIELD(t, sprintPositionBob);
  ZORN_FIELD(t, crouchPositionBob);
  ZORN_FIELD(t, pronePositionBob);
  ZORN_FIELD(t, zoomPositionBob);
  ZORN_FIELD(t, walkAngleBob);
  ZORN_FIELD(t, sprintAngleBob);
  ZORN_FIELD(t, crouchAngleBob);
  ZORN_FIELD(t, proneAngleBob);
  ZORN_FIELD(t, zoomAngleBob);
  ZORN_FIELD(t, walkBobSpeed);
  ZORN_FIELD(t, sprintBobSpeed);
  ZORN_FIELD(t, crouchBobSpeed);
  ZORN_FIELD(t, proneBobSpeed);
  ZORN_FIELD(t, zoomBobSpeed);
  ZORN_FIELD(t, zoomBobSpeedCrouch);
  ZORN_FIELD(t, swimBobSpeedFactor);
  ZORN_FIELD(t, gunup);
  ZORN_FIELD(t, WeaponBehaviorComponent);
  ZORN_FIELD(t, gunObj);
  t.message("PlaySprintingAnim", &Ironsights::PlaySprintingAnim)
      .message("PlayIdleAnim", &Ironsights::PlayIdleAnim)
      .message("PlayWalkingAnim", &Ironsights::PlayWalkingAnim);
}

void Ironsights::Start() {
  // Falls back to this object when no player is assigned. The walker found here is required:
  // without it Update and LateUpdate leave at once.
  engine::GameObject* p = playerObj.get() ? playerObj.get() : &gameObject();
  player_ = p->GetComponent<FPSPlayer>();
  walker_ = p->GetComponent<FPSRigidBodyWalker>();
  input_ = p->GetComponent<InputControl>();
  if (engine::GameObject* cam = CameraObj.get()) {
    look_ = cam->GetComponent<SmoothMouseLook>();
    anims_ = cam->GetComponent<CamAndWeapAnims>();
    bobAnimator_ = cam->GetComponent<engine::Animator>();
    cameraControl_ = cam->GetComponentInChildren<CameraControl>();
    if (cameraControl_) mainCam_ = cameraControl_->GetComponent<engine::Camera>();
  }
  if (engine::GameObject* wc = WeapCameraObj.get()) weapCam_ = wc->GetComponent<engine::Camera>();
  if (engine::GameObject* h = weaponObj.get()) pivot_ = h->GetComponentInChildren<WeaponPivot>(true);
  aSource_ = gameObject().AddComponent<engine::AudioSource>();
  aSource_->playOnAwake = false;
  aSource_->spatialBlend = 0;
  if (bobAnimator_) bobAnimator_->SetBool("Walking", false);
  nextFov = newFov = defaultFov;
}

InventoryLink* Ironsights::inventory() const {
  engine::GameObject* holder = weaponObj.get();
  return holder ? holder->GetComponent<InventoryLink>() : nullptr;
}

// An assigned WeaponBehaviorComponent wins, then the inventory's choice, then a weapon found under
// the holder. Null means there is nothing to pose, and Update and LateUpdate stop there.
WeaponBehavior* Ironsights::currentWeapon() const {
  if (WeaponBehavior* w = WeaponBehaviorComponent.get()) return w;
  engine::GameObject* holder = weaponObj.get();
  if (!holder) return nullptr;
  // With an inventory only its choice counts (none between weapons).
  if (const InventoryLink* inv = inventory()) return dynamic_cast<WeaponBehavior*>(inv->currentWeapon());
  return holder->GetComponentInChildren<WeaponBehavior>();
}

// Writes the animator's flags when the state changes. The three callers pass one of the names
// tested here, so exactly one flag ends up true; the state is remembered even without an animator.
void Ironsights::SetBobState(const char* state) {
  if (bobState_ == state) return;
  bobState_ = state;
  if (!bobAnimator_) return;
  bobAnimator_->SetBool("Walking", state == std::string_view("Walking"));
  bobAnimator_->SetBool("Sprinting", state == std::string_view("Sprinting"));
  bobAnimator_->SetBool("Idle", state == std::string_view("Idle"));
}

void Ironsights::PlaySprintingAnim() { SetBobState("Sprinting"); }
void Ironsights::PlayIdleAnim() { SetBobState("Idle"); }
void Ironsights::PlayWalkingAnim() { SetBobState("Walking"); }

void Ironsights::PlayJumpAnim() {
  if (pivot_) pivot_->PlayJumpAnim();
}

void Ironsights::PlayLandAnim() {
  if (pivot_) pivot_->PlayLandAnim();
}

// `zoomSfxState` holds which sound is due next: true for raising, false for lowering. The poses
// test it, so a pose held for many frames plays its sound once.
void Ironsights::PlaySightsSound(bool up) {
  const auto& clip = up ? sightsUpSnd : sightsDownSnd;
  // Flipped before the early return, so the state keeps in step even when there is no clip to
  // play.
  zoomSfxState = !up;
  if (!clip || !aSource_) return;
  aSource_->pitch = Time::timeScale();
  aSource_->PlayOneShot(clip, 1);
}

// Turns the player's movement into this frame's offsets and field of view target, in three cases:
// not moving, sprinting or walking. `bobMove`, `sideMove`, `idleX`, `idleY` and
// `horizontalGunPosAmt` are left for HipPosition and SightsPose to draw on, so this must run
// before them.
void Ironsights::StancePose(WeaponBehavior& w, const HeldWeaponState& held, bool zoomed, float sdt, double now) {
  const FPSRigidBodyWalker& m = *walker_;
  // A camera still below 85% of its standing height counts as low, so the crouch offsets last
  // while the player is getting up.
  const bool standing = !m.crouched && m.midPos >= 0.85f * m.standingCamHeight;
  const bool gun = !held.unarmed && held.meleeSwingDelay == 0;
  if (!m.moving) {
    PlayIdleAnim();
    nextFov = defaultFov;
    horizontalGunPosAmt = w.unzoomXPosition;
    if (sprintXPositionAmt > 0) sprintXPositionAmt = std::max(0.0f, sprintXPositionAmt - 0.25f * sdt);
    if (!reloading && !standing && !zoomed) {
      bobMove = w.crouchYPosition;
      sideMove = w.crouchXPosition;
    } else {
      bobMove = sideMove = 0;
    }
    // Amplitude and weight of the idle drift. The sines run at 1.25 and 1.5 radians per second, so
    // x repeats after about 5.0 s and y after 4.2 s, and the combined path closes after about 25
    // s.
    float a = 0.0012f, k = w.idleSwayAmt;
    if (zoomed && gun) {
      a = 0.0005f;
      k = w.zoomIdleSwayAmt;
    } else if (m.swimming) {
      a = 0.003f;
      k = w.swimIdleSwayAmt;
    }
    idleX = std::sin(1.25f * float(now)) * a * k;
    idleY = std::sin(1.5f * float(now)) * a * k;
    return;
  }
  idleX = idleY = 0;
  const bool proneRisen = m.proneRisen();
  // Two ways into the sprint pose: an upright sprint, or moving prone or sprinting while
  // `proneRisen` is still false. The second is barred during a reload.
  const bool sprinting = (m.sprintActive && !m.prone && !m.crouched && !m.cancelSprint && proneRisen) ||
                         (!reloading && !proneRisen && !m.crouched && (m.prone || m.sprintActive));
  if (sprinting && m.fallingDistance < 0.75f && !zoomed && !m.jumping) {
    if (m.cancelSprint || (reloading && !m.sprintReload) || m.fallingDistance >= 0.75f || m.jumping) {
      // A cancelled sprint, or a reload the walker does not allow while sprinting, leaves the run
      // pose. Returning here keeps the last bob state.
      gunRunUp = 1;
      nextFov = defaultFov;
      bobMove = -0.01f;
      if (!m.prone) switchMove = 0;
      return;
    }
    if (m.grounded) PlaySprintingAnim();
    else PlayIdleAnim();
    const bool forward = m.inputY != 0 || (m.moving && !m.forwardSprintOnly);
    nextFov = forward && !m.prone ? sprintFov : defaultFov;
    if (!reloading) {
      sprintXPositionAmt = MoveTowards(sprintXPositionAmt, w.sprintXPosition, 16 * sdt);
      horizontalGunPosAmt = w.unzoomXPosition + sprintXPositionAmt;
      if (gunRunUp < 1.4f) gunRunUp += 0.25f * sdt;
      bobMove = gunup + w.sprintYPosition;
      sideMove = 0;
    } else {
      gunRunUp = 1;
      bobMove = sideMove = 0;
      sprintXPositionAmt = MoveTowards(sprintXPositionAmt, 0, 16 * sdt);
    }
    return;
  }
  // Walking.
  if (m.grounded) PlayWalkingAnim();
  else PlayIdleAnim();
  sprintXPositionAmt = MoveTowards(sprintXPositionAmt, 0, 16 * sdt);
  gunRunUp = 1;
  horizontalGunPosAmt = w.unzoomXPosition + sprintXPositionAmt;
  nextFov = defaultFov;
  if (reloading) {
    bobMove = sideMove = 0;
  } else if (zoomed && gun) {
    bobMove = 0;
  } else if (standing) {
    bobMove = w.walkYPosition;
    sideMove = 0;
  } else {
    bobMove = w.crouchWalkYPosition;
    sideMove = w.crouchXPosition;
  }
}

// Says whether something stands in the way of aiming; the wish to aim is tested by the caller. A
// reload, a recent weapon switch, slot 0 or hit points of 1 or less refuse it.
bool Ironsights::SightsAllowed(const WeaponBehavior& w, const HeldWeaponState& held, double now) const {
  if (player_ && !(player_->hitPoints > 1)) return false;
  if (reloading) return false;
  if (now <= held.reloadLastStartTime + held.reloadLastTime) return false;
  if (const InventoryLink* inv = inventory()) {
    if (now < inv->switchTime + held.readyTimeAmt) return false;
    if (inv->currentSlot == 0) return false;
  }
  const bool backstab = player_ && player_->canBackstab;
  // A weapon that blocks instead of aiming waits out `fireRate` after its shot, unless it may
  // shoot from the block or a backstab is on offer.
  if (held.zoomIsBlock && !backstab && !w.shootFromBlock && now - held.shootStartTime <= held.fireRate) return false;
  return true;
}

// Adds up the offsets prepared by StancePose, the sway, and the lean and strafe shares: a
// `leanAmt` of 1.2 shifts x by 0.02, and full input with `strafeSideAmt` 1 by 0.1. Recoil is not
// in here, since Update adds it to the smoothed position.
Vector3 Ironsights::HipPosition(const WeaponBehavior& w) const {
  const FPSRigidBodyWalker& m = *walker_;
  return Vector3(side + idleX + sideMove + horizontalGunPosAmt + m.leanAmt / 60 + m.inputX * 0.1f * strafeSideAmt,
                 raise + idleY + bobMove + climbMove + switchMove + jumpAmt + jumpmove + w.unzoomYPosition,
                 w.unzoomZPosition);
}

// Moves the bob strengths, which for the weapon scale the animated offsets in Update. The camera's
// rate comes from the caller, while the weapon's is fixed at 24 per second.
void Ironsights::BlendBob(const Vector2& camPos, const Vector3& camAngle, const Vector3& weapPos,
                          const Vector3& weapAngle, float camRate, float sdt) {
  camPositionBobAmt = MoveTowards2(camPositionBobAmt, camPos, camRate * sdt);
  camAngleBobAmt = MoveTowards(camAngleBobAmt, camAngle, camRate * sdt);
  weapPositionBobAmt = MoveTowards(weapPositionBobAmt, weapPos, 24 * sdt);
  weapAngleBobAmt = MoveTowards(weapAngleBobAmt, weapAngle, 24 * sdt);
}

void Ironsights::HipPose(WeaponBehavior& w, bool zoomed, bool gun, float sdt) {
  const FPSRigidBodyWalker& m = *walker_;
  FovSmoothSpeed = 0.18f;
  const InventoryLink* inv = inventory();
  yDampSpeed = inv && inv->switching ? 0.2f : 0.18f;
  zDampSpeed = 0.1f;
  nextPos = HipPosition(w);
  walker_->zoomSpeed = false;
  if (!zoomSfxState && gun) PlaySightsSound(false);
  // Undoes the scaling SightsPose applied while aiming.
  if (look_) look_->sensitivityAmt = look_->sensitivity;

  const bool fireHold = input_ && input_->fireHold;
  bool forward = m.inputY != 0 || (m.moving && !m.forwardSprintOnly);
  // A mostly sideways run does not count as a forward sprint: x 1 with y 0.5 falls through to the
  // walking bob.
  if (m.forwardSprintOnly && m.inputX != 0 && std::fabs(m.inputY) < 0.75f) forward = false;
  const bool standingHeight = m.midPos >= m.standingCamHeight;
  float speed = bobAnimator_ ? bobAnimator_->speed : 1;
  if (m.sprintActive && forward && !m.cancelSprint && !m.crouched && !m.prone && standingHeight && !zoomed &&
      !fireHold) {
    strafeSideAmt = MoveTowards(strafeSideAmt, reloading ? 0 : w.strafeSideSprint, 16 * sdt);
    BlendBob(sprintPositionBob, sprintAngleBob, w.sprintBobPosition, w.sprintBobAngles, 16, sdt);
    speed = MoveTowards(speed * moveInputAmt, sprintBobSpeed, 16 * sdt);
  } else {
    strafeSideAmt = MoveTowards(strafeSideAmt, reloading ? 0 : w.strafeSideUnzoom, 16 * sdt);
    // Between poses, when neither crouched nor prone but below full height, none of these branches
    // runs and the last strengths and speed are kept.
    if (!m.crouched && !m.prone && standingHeight) {
      Vector3 camAngle = walkAngleBob, weapAngle = w.walkBobAngles;
      // Swimming slows the bob and deepens its roll by the same factor: 0.5 halves the speed
      // target and doubles z.
      camAngle.z /= swimBobSpeedAmt;
      weapAngle.z /= swimBobSpeedAmt;
      BlendBob(walkPositionBob, camAngle, w.walkBobPosition, weapAngle, 16, sdt);
      speed = MoveTowards(speed, walkBobSpeed * swimBobSpeedAmt * moveInputAmt, 16 * sdt);
    } else if (m.crouched) {
      BlendBob(crouchPositionBob, crouchAngleBob, w.crouchBobPosition, w.crouchBobAngles, 16, sdt);
      speed = MoveTowards(speed * moveInputAmt, crouchBobSpeed, 16 * sdt);
    } else if (m.prone) {
      BlendBob(pronePositionBob, proneAngleBob, w.proneBobPosition, w.proneBobAngles, 16, sdt);
      speed = MoveTowards(speed * moveInputAmt, proneBobSpeed, 16 * sdt);
    }
  }
  if (bobAnimator_) bobAnimator_->speed = speed;
}

// Used for both aiming and a backstab on offer. A backstab has its own position and leaves before
// the walk speed, look sensitivity and bob are touched.
void Ironsights::SightsPose(WeaponBehavior& w, bool backstab, bool gun, float sdt) {
  const FPSRigidBodyWalker& m = *walker_;
  strafeSideAmt = MoveTowards(strafeSideAmt, reloading ? 0 : w.strafeSideZoom, 16 * sdt);
  if (dzAiming) {
    nextPos = HipPosition(w);
    nextFov = w.zoomFOVDz;
  } else {
    const float px = backstab ? w.backstabXPosition : w.zoomXPosition;
    const float py = backstab ? w.backstabYPosition : w.zoomYPosition;
    const float pz = backstab ? w.backstabZPosition : w.zoomZPosition;
    // Sway is cut to two thirds, so a `side` of 0.03 moves the weapon 0.02.
    nextPos = Vector3(idleX + px + side / 1.5f + m.inputX * 0.1f * strafeSideAmt,
                      idleY + py + raise / 1.5f + bobMove + switchMove + climbMove + jumpAmt + jumpmove, pz);
    const bool thirdPerson = cameraControl_ && cameraControl_->thirdPersonActive;
    nextFov = thirdPerson && w.zoomFOVTp > 0 ? w.zoomFOVTp : w.zoomFOV;
    if (zoomSfxState && gun) PlaySightsSound(true);
  }
  FovSmoothSpeed = 0.09f;
  yDampSpeed = 0.09f;
  zDampSpeed = 0.15f;
  if (backstab) return;
  walker_->zoomSpeed = true;
  const HeldWeaponState& held = HeldOf(w);
  // Scaled from the base `sensitivity`, so repeating this each frame does not shrink it further.
  if (look_ && !held.zoomIsBlock) look_->sensitivityAmt = look_->sensitivity * w.zoomSensitivity;
  BlendBob(zoomPositionBob, zoomAngleBob, w.zoomBobPosition, w.zoomBobAngles, 24, sdt);
  if (bobAnimator_)
    bobAnimator_->speed =
        MoveTowards(bobAnimator_->speed, (m.crouched ? zoomBobSpeedCrouch : zoomBobSpeed) * swimBobSpeedAmt * moveInputAmt,
                    16 * sdt);
}

void Ironsights::Update() {
  const float ts = Time::timeScale(), dt = Time::deltaTime(), sdt = Time::smoothDeltaTime();
  WeaponBehavior* w = currentWeapon();
  if (!w || !walker_ || !(ts > 0) || !(dt > 0) || !(sdt > 0)) return;
  const HeldWeaponState& held = HeldOf(*w);
  const double now = Time::time();
  const FPSRigidBodyWalker& m = *walker_;
  const bool zoomed = player_ && player_->zoomed;
  const bool canBackstab = player_ && player_->canBackstab;
  const bool gun = !held.unarmed && held.meleeSwingDelay == 0;
  engine::GameObject* gunObject = gunObj.get() ? gunObj.get() : &w->gameObject();

  // 1-2. Position smoothing; right after a teleport while standing still the
  // weapon jumps to its place instead of swinging there.
  yDampSpeedAmt = MoveTowards(yDampSpeedAmt, yDampSpeed, dt);
  const double moved = look_ ? look_->playerMovedTime : -1;
  if (now - moved > 0.1 || m.moving) {
    newPos.x = engine::SmoothDamp(newPos.x, nextPos.x, dampVel.x, yDampSpeedAmt, dt);
    newPos.y = engine::SmoothDamp(newPos.y, nextPos.y, dampVel.y, yDampSpeedAmt, dt);
    newPos.z = engine::SmoothDamp(newPos.z, nextPos.z, dampVel.z, zDampSpeed, dt);
    zPosRec = engine::SmoothDamp(zPosRec, zPosRecNext, recZDamp, 0.25f, dt);
  } else {
    newPos = nextPos;
    zPosRec = zPosRecNext;
    dampVel = Vector3(0);
    recZDamp = 0;
  }

  // 3. Field of view: the weapon camera follows the main camera's value of
  // the step before.
  if (mainCam_) {
    newFov = engine::SmoothDamp(mainCam_->fieldOfView, nextFov, dampFOV, FovSmoothSpeed, dt);
    if (weapCam_) weapCam_->fieldOfView = mainCam_->fieldOfView - weaponCamFovDiff;
    mainCam_->fieldOfView = newFov;
  }

  // 4. Backward recoil just after a shot; the pull-back of a charged weapon.
  if (now - held.shootStartTime < 0.1)
    zPosRecNext = zoomed ? w->kickBackAmtZoom : w->kickBackAmtUnzoom;
  else
    zPosRecNext = w->pullBackAmt != 0 ? w->pullBackAmt * w->fireHoldMult : 0;

  // 5. Stance.
  StancePose(*w, held, zoomed, sdt, now);

  // 6. Placement.
  const Vector3 weapPosAnim = anims_ ? anims_->weapPosAnim : Vector3(0);
  tempGunPos = Vector3(newPos.x + weapPosAnim.x * weapPositionBobAmt.x, newPos.y + weapPosAnim.y * weapPositionBobAmt.y,
                       newPos.z + zPosRec - weapPosAnim.z * weapPositionBobAmt.z);
  engine::Transform& gunT = gunObject->transform();
  if (!held.unarmed && Time::timeSinceLevelLoad() > 0.3) gunT.SetLocalPosition(tempGunPos);
  engine::Transform* parent = gunT.parent();
  if (parent) parent->SetLocalPosition(MoveTowards(parent->localPosition(), Vector3(0), 0.005f * sdt));

  // 7. Tilt about the pivot point.
  if (parent) {
    const float animX = pivot_ ? pivot_->animOffsetTarg.x : 0;
    const Vector3 weapAngleAnim = anims_ ? anims_->weapAngleAnim : Vector3(0);
    pivotAmt = engine::SmoothDampAngle(pivotAmt, animX * 6 + weapAngleAnim.y * weapAngleBobAmt.y * 6.5f, dampVel2,
                                       0.04f, dt);
    // The dead-zone pitch rides on the tilt, unsmoothed (the pivot has already eased it).
    const float dzPitch = pivot_ ? pivot_->dzPitch() : 0;
    rotateAmtNeutral = engine::DeltaAngle(parent->localEulerAngles().x, pivotAmt + dzPitch);
    const engine::Transform* p = pivot.get();
    if (rotateAmtNeutral != 0)
      parent->RotateAround(p ? p->position() : parent->position(), parent->right(), rotateAmtNeutral);
  }

  // 8. Jump offset.
  if (m.jumping || m.fallingDistance > 1.25f)
    jumpmove = zoomed ? -0.01f : (now - m.airTime < 0.175 ? 0.015f : -0.025f);
  else
    jumpmove = 0;

  // 9. Bob speed factors.
  swimBobSpeedAmt = m.swimming ? std::max(0.01f, swimBobSpeedFactor) : 1;
  const float deadzone = input_ ? input_->deadzone : 0;
  moveInputSpeed =
      m.sprintActive ? 1 : engine::Clamp01(std::max(std::fabs(m.inputX), std::fabs(m.inputY) + deadzone));
  moveInputAmt = MoveTowards(moveInputAmt, moveInputSpeed, 3.5f * sdt);

  // 10. Sights or hip.
  const bool shooting = w->shooting;
  sightsPose = (zoomed || (canBackstab && !shooting)) && SightsAllowed(*w, held, now);
  if (sightsPose)
    SightsPose(*w, canBackstab, gun, sdt);
  else
    HipPose(*w, zoomed, gun, sdt);

  // The weapon's own angles follow their target.
  if (!held.unarmed) {
    Vector3 target = w->gunAnglesTarget;
    if (pivot_) target.y += pivot_->animOffsetTarg.y;
    for (int i = 0; i < 3; ++i)
      w->gunAngles[i] = engine::SmoothDampAngle(w->gunAngles[i], target[i], w->gunAngleVel[i], 0.14f, sdt);
    gunT.SetLocalEulerAngles(w->gunAngles);
  }
  TraceAim(*w);
}

void Ironsights::TraceAim(const WeaponBehavior& w) {
  if (tracedSights_ == sightsPose && tracedFov_ == nextFov && tracedWeapon_ == &w) return;
  tracedSights_ = sightsPose;
  tracedFov_ = nextFov;
  tracedWeapon_ = &w;
  engine::trace::Emit(kinds::Aim, {{"sights", sightsPose}, {"fov", nextFov}, {"weapon", w.gameObject().name}});
}

// Rolls after Update, so the mesh turns on the placement made this frame. The checks are repeated
// because Roll uses `walker_` unchecked.
void Ironsights::LateUpdate() {
  const float ts = Time::timeScale(), dt = Time::deltaTime(), sdt = Time::smoothDeltaTime();
  WeaponBehavior* w = currentWeapon();
  if (!w || !walker_ || !(ts > 0) || !(dt > 0) || !(sdt > 0)) return;
  Roll(*w, HeldOf(*w), dt, sdt, Time::time());
}

void Ironsights::Roll(WeaponBehavior& w, const HeldWeaponState& held, float dt, float sdt, double now) {
  const bool zoomed = player_ && player_->zoomed;
  // The order is a priority: a shot in progress levels the weapon, then a backstab, then a block
  // decides the roll.
  if (now - held.shootStartTime < held.fireRate) w.weapRollAmt = 0;
  else if (player_ && player_->canBackstab) w.weapRollAmt = w.backstabRoll;
  else if (held.zoomIsBlock && zoomed) w.weapRollAmt = w.blockRoll;
  else w.weapRollAmt = 0;
  w.weapRollAmtSmoothed = engine::SmoothDampAngle(w.weapRollAmtSmoothed, w.weapRollAmt, w.rollAngleVel, 0.1f, dt);
  w.strafeSmoothed = engine::Lerp(w.strafeSmoothed, walker_->inputX, 7 * sdt);
  const float animZ = pivot_ ? pivot_->animOffsetTarg.z : 0;
  const Vector3 weapAngleAnim = anims_ ? anims_->weapAngleAnim : Vector3(0);
  w.rollRot = w.initialRollAngle + w.weapRollAmtSmoothed + side * w.rollSwayAmt + animZ -
              w.strafeSmoothed * w.strafeRoll - weapAngleAnim.z * weapAngleBobAmt.z;
  engine::GameObject* mesh = w.weaponMesh.get();
  if (!mesh) return;
  engine::Transform& t = mesh->transform();
  // Remembered once per weapon, before the first roll moves the mesh.
  if (!w.meshStartKnown) {
    w.meshStartPosition = t.localPosition();
    w.meshStartKnown = true;
  }
  w.rollNeutralAngle = engine::DeltaAngle(t.localEulerAngles().z, w.rollRot);
  // Turning about the muzzle shifts the mesh, so aiming draws it back to its start.
  if (zoomed && !held.zoomIsBlock) t.SetLocalPosition(MoveTowards(t.localPosition(), w.meshStartPosition, 0.05f * sdt));
  // Rolling about the muzzle flash, or `shotOrigin` without one, keeps that point in place. With
  // neither, the roll is not applied.
  const engine::Transform* point = nullptr;
  if (engine::GameObject* flash = w.muzzleFlash.get()) point = &flash->transform();
  else point = w.shotOrigin.get();
  if (point && w.rollNeutralAngle != 0) t.RotateAround(point->position(), t.forward(), w.rollNeutralAngle);
}

}  // namespace game
