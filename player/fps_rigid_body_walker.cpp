#include "player/fps_rigid_body_walker.h"

#include <cmath>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/math/mathf.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/terrain.h"
#include "player/footsteps.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "player/own_hits.h"
#include "player/platform_link.h"
#include "player/camera_control.h"
#include "player/smooth_mouse_look.h"
#include "player/trace_kinds.h"
#include "player/weapon_links.h"

namespace engine {
template <>
struct EnumNames<game::sprintType> {
  static constexpr const char* names[] = {"hold", "toggle", "both"};
};
}  // namespace engine

namespace game {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Time;
using engine::Vector3;

namespace {
constexpr Vector3 kUp{0, 1, 0};
constexpr auto kIgnore = QueryTriggerInteraction::Ignore;
float Now() { return static_cast<float>(Time::time()); }
}  // namespace

void FPSRigidBodyWalker::Reflect(engine::TypeBuilder<FPSRigidBodyWalker>& t) {
  using W = FPSRigidBodyWalker;
  t.field("walkSpeed", &W::walkSpeed)
      .field("sprintSpeed", &W::sprintSpeed)
      .field("swimSpeed", &W::swimSpeed)
      .field("jumpSpeed", &W::jumpSpeed)
      .field("climbSpeed", &W::climbSpeed)
      .field("InputLerpSpeed", &W::InputLerpSpeed)
      .field("diagonalStrafeAmt", &W::diagonalStrafeAmt)
      .field("backwardSpeedPercentage", &W::backwardSpeedPercentage)
      .field("crouchSpeedPercentage", &W::crouchSpeedPercentage)
      .field("proneSpeedPercentage", &W::proneSpeedPercentage)
      .field("strafeSpeedPercentage", &W::strafeSpeedPercentage)
      .field("zoomSpeedPercentage", &W::zoomSpeedPercentage)
      .field("allowSprinting", &W::allowSprinting)
      .field("sprintMode", &W::sprintMode)
      .field("limitedSprint", &W::limitedSprint)
      .field("sprintRegenWait", &W::sprintRegenWait)
      .field("sprintRegenTime", &W::sprintRegenTime)
      .field("staminaForSprint", &W::staminaForSprint)
      .field("catchBreathSound", &W::catchBreathSound)
      .field("forwardSprintOnly", &W::forwardSprintOnly)
      .field("sprintReload", &W::sprintReload)
      .field("jumpCancelsSprint", &W::jumpCancelsSprint)
      .field("lowerGunForClimb", &W::lowerGunForClimb)
      .field("lowerGunForSwim", &W::lowerGunForSwim)
      .field("lowerGunForHold", &W::lowerGunForHold)
      .field("allowProne", &W::allowProne)
      .field("allowJumping", &W::allowJumping)
      .field("allowCrouch", &W::allowCrouch)
      .field("allowLeaning", &W::allowLeaning)
      .field("leanDistance", &W::leanDistance)
      .field("standLeanAmt", &W::standLeanAmt)
      .field("crouchLeanAmt", &W::crouchLeanAmt)
      .field("holdBreathDuration", &W::holdBreathDuration)
      .field("drownDamage", &W::drownDamage)
      .field("landfx", &W::landfx)
      .field("slopeLimit", &W::slopeLimit)
      .field("maxStepHeight", &W::maxStepHeight)
      .field("stepHeight", &W::stepHeight)
      .field("stepDelay", &W::stepDelay)
      .field("lowerMoveFriction", &W::lowerMoveFriction)
      .field("verticalSpeedLimit", &W::verticalSpeedLimit)
      .field("fallDamageThreshold", &W::fallDamageThreshold)
      .field("fallDamageMultiplier", &W::fallDamageMultiplier)
      .field("crouchDelay", &W::crouchDelay)
      .field("proneDelay", &W::proneDelay)
      .field("antiBunnyHopFactor", &W::antiBunnyHopFactor)
      .field("standingCamHeight", &W::standingCamHeight)
      .field("crouchingCamHeight", &W::crouchingCamHeight)
      .field("proneCamHeight", &W::proneCamHeight)
      .field("standingCapsuleheight", &W::standingCapsuleheight)
      .field("crouchingCapsuleHeight", &W::crouchingCapsuleHeight)
      .field("maxVelocityChange", &W::maxVelocityChange)
      .field("clipMask", &W::clipMask)
      .field("CameraObj", &W::CameraObj)
      .field("mainObj", &W::mainObj)
      .field("leanObj", &W::leanObj);
}

const char* FPSRigidBodyWalker::StanceName() const { return prone ? "prone" : crouched ? "crouch" : "stand"; }

void FPSRigidBodyWalker::TraceStance(const char* before) const {
  const char* now = StanceName();
  if (now != before) engine::trace::Emit(kinds::Stance, {{"stance", now}, {"from", before}});
}

float FPSRigidBodyWalker::CapsuleBottom() const { return capsule_->bounds().min().y; }

// True when a capsule of radius r between the sphere centres a and b overlaps nothing in clipMask.
// Callers pass a slimmer radius than the body's, so a wall the player merely touches doesn't count
// as a ceiling.
bool FPSRigidBodyWalker::Headroom(const Vector3& a, const Vector3& b, float r) const {
  return !Physics::CheckCapsule(a, b, r, clipMask, kIgnore);
}

void FPSRigidBodyWalker::Stand() {
  crouched = false;
  prone = false;
  camDampSpeed = 0.2f;
}

engine::Vector3 FPSRigidBodyWalker::eyePos() const {
  const engine::GameObject* cam = CameraObj.get();
  return cam ? cam->transform().position() : transform().position() + kUp * midPos;
}

float FPSRigidBodyWalker::LookPitch() const { return look_ ? look_->inputY : 0.0f; }

void FPSRigidBodyWalker::Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
  if (clip && audio_) audio_->PlayOneShot(clip, volume);
}

// landState keeps one landing to one sound, though both Update, at the end of a jump, and
// FixedUpdate, at the end of a fall, may call this. Update re-arms it after more than 0.2 s in the
// air. Without a clip the landing animation is skipped as well.
void FPSRigidBodyWalker::PlayLanding() {
  if (inWater || !landfx || landState) return;
  Play(landfx, 1);
  if (AimLink* aim = GetComponent<AimLink>()) aim->PlayLandAnim();
  landState = true;
}

void FPSRigidBodyWalker::CameraTrigger(const char* trigger) {
  if (!cameraAnimator_) return;
  cameraAnimator_->speed = 1;
  cameraAnimator_->SetTrigger(trigger);
}

bool FPSRigidBodyWalker::AimBlocksJump() const {
  if (!player_ || !player_->zoomed) return false;
  const HeldWeapon* weapon = player_->currentWeapon();
  return weapon && !weapon->canJumpZoom;
}

void FPSRigidBodyWalker::HideWeapon() {
  if (!((holdingBreath && lowerGunForSwim) || (climbing && lowerGunForClimb) || (holdingObject && lowerGunForHold))) {
    hideWeapon = hideState_ = false;
    return;
  }
  hideWeapon = true;
  // What follows runs once per lowering. hideState_ is set before the inventory is looked up, so a
  // missing inventory isn't searched for each frame.
  if (hideState_) return;
  hideState_ = true;
  engine::GameObject* weapons = player_ ? player_->weaponObj.get() : nullptr;
  InventoryLink* inventory = weapons ? weapons->GetComponent<InventoryLink>() : nullptr;
  if (!inventory) return;
  inventory->pullGrenadeState = inventory->offhandThrowActive = inventory->grenadeThrownState = false;
  if (HeldWeapon* weapon = inventory->currentWeapon()) weapon->CancelWeaponPull(true);
}

void FPSRigidBodyWalker::CalculateFallingDamage(float fallDistance) {
  if (fallDamageMultiplier > 0 && player_) HurtOwnBody(*player_, fallDamageMultiplier * fallDistance, HitKind::Fall);
}

void FPSRigidBodyWalker::Start() {
  player_ = GetComponent<FPSPlayer>();
  input_ = GetComponent<InputControl>();
  body_ = GetComponent<engine::Rigidbody>();
  capsule_ = GetComponent<engine::CapsuleCollider>();
  sphereCol_ = GetComponent<engine::SphereCollider>();
  if (engine::GameObject* cam = CameraObj.get()) {
    footsteps_ = cam->GetComponent<Footsteps>();
    look_ = cam->GetComponent<SmoothMouseLook>();
    cameraControl_ = cam->GetComponentInChildren<CameraControl>();
    cameraAnimator_ = cam->GetComponent<engine::Animator>();
  }
  if (cameraControl_) camSmoothSpeedAtStart_ = cameraControl_->camSmoothSpeed;
  if (engine::GameObject* lean = leanObj.get()) {
    leanCol_ = lean->GetComponent<engine::Collider>();
    leanCapsule_ = dynamic_cast<engine::CapsuleCollider*>(leanCol_);
  }
  // Jump, landing, gasp and catch-breath sounds: one flat source at the eyes.
  audio_ = gameObject().AddComponent<engine::AudioSource>();
  audio_->playOnAwake = false;
  audio_->spatialBlend = 0;
  staminaForSprintAmt = staminaForSprint;
  moveSpeedMult = 1;
  backwardSpeedPercentage = engine::Clamp01(backwardSpeedPercentage);
  crouchSpeedPercentage = engine::Clamp01(crouchSpeedPercentage);
  proneSpeedPercentage = engine::Clamp01(proneSpeedPercentage);
  strafeSpeedPercentage = engine::Clamp01(strafeSpeedPercentage);
  zoomSpeedPercentage = engine::Clamp01(zoomSpeedPercentage);
  if (body_ && enabled()) {
    body_->freezeRotation = true;
    body_->useGravity = true;
    body_->sleepThreshold = 0;  // the player's body never sleeps
  }
  if (capsule_) {
    capsule_->height = standingCapsuleheight;
    capsuleCheckRadius_ = capsule_->radius * 0.9f;
    capsuleCastHeight_ = capsule_->height * 0.45f;
    rayCastHeight_ = capsule_->height * 1.3f;
  }
  playerHeightMod = standingCapsuleheight - 2.24f;
  // A capsule of height 0 would divide by zero; keep the jump speed as set.
  if (standingCapsuleheight > 0) jumpSpeed = jumpSpeed / (1 - playerHeightMod / standingCapsuleheight);
  lowpos = transform().position().y;
  sprintDelay_ = sprintMode == sprintType::hold ? 0.0f : sprintMode == sprintType::toggle ? 999.0f : 0.4f;
  InputXLerpSpeed_ = InputYLerpSpeed_ = InputLerpSpeed;
}

void FPSRigidBodyWalker::Update() {
  if (!body_ || !capsule_ || !input_ || Time::timeScale() == 0) return;
  const float now = Now();
  const char* before = StanceName();
  capsuleCheckRadius_ = capsule_->radius * 0.9f;
  const float r = capsuleCheckRadius_;
  const Vector3 pos = transform().position();
  const Vector3 p1{pos.x, CapsuleBottom() + 0.1f + r, pos.z};
  const Vector3 standTop = p1 + kUp * (standingCapsuleheight - 0.1f - 2 * r);
  const Vector3 crouchTop = p1 + kUp * (crouchingCapsuleHeight - 0.1f - 2 * r);

  // The body turns with the camera object.
  engine::GameObject* cam = CameraObj.get();
  if (cam) {
    transform().SetLocalEulerAngles({0, cam->transform().localEulerAngles().y, 0});
    transform().SetEulerAngles({0, cam->transform().eulerAngles().y, 0});
  }
  const float camAbove = cam ? cam->transform().position().y - pos.y : midPos;
  // Kept for the next physics step, which may not fall in this frame.
  if (input_->reloadPress) reloadPressed_ = true;
  HideWeapon();
  // The bob slows the camera animator to a stop when the body stands still;
  // the take-off and landing clips play through at their own pace.
  if (cameraAnimator_ && (cameraAnimator_->IsInState("Jump") || cameraAnimator_->IsInState("Land")))
    cameraAnimator_->speed = 1;

  if (allowCrouch) {
    if (input_->crouchHold && !swimming && !climbing) {
      if (!crouchState && now > lastCrouchTime_ + crouchDelay) {
        if (!crouched && crouchRisen_) {
          if (!prone) {
            crouched = true;
            camDampSpeed = 0.1f;
          } else if (Headroom(p1, crouchTop, r)) {
            crouched = true;
            crouchRisen_ = false;
            camDampSpeed = 0.15f;
            prone = false;
          }
          lastCrouchTime_ = lastProneTime_ = now;
          sprintActive = false;
        } else if (Headroom(pos + kUp * 0.75f, standTop, r * 0.9f)) {
          camDampSpeed = 0.2f;
          crouched = false;
          lastCrouchTime_ = now;
        }
        crouchState = true;
      }
    } else {
      crouchState = false;
      if ((sprintActive || climbing || swimming) && Headroom(pos + kUp * 0.75f, standTop, r * 0.9f)) {
        camDampSpeed = 0.2f;
        crouched = false;
        lastCrouchTime_ = now;
      }
    }
  }

  if (allowProne) {
    if (input_->proneHold && !swimming && !climbing && grounded && !proneState_ && now > lastProneTime_ + proneDelay) {
      if (prone) {
        if (Headroom(p1, standTop, r * 0.9f)) {
          camDampSpeed = 0.2f;
          prone = false;
        }
      } else {
        crouched = false;
        camDampSpeed = 0.1f;
        prone = true;
        sprintActive = false;
      }
      lastProneTime_ = lastCrouchTime_ = now;
      crouchRisen_ = proneRisen_ = false;
      proneState_ = true;
    } else if (!input_->proneHold) {
      proneState_ = false;
      if ((sprintActive || climbing || swimming) && prone && Headroom(p1, standTop, r * 0.9f)) {
        camDampSpeed = 0.2f;
        prone = false;
      }
    }
    if (input_->jumpHold && (crouched || prone) && Headroom(p1, standTop, r * 0.9f)) {
      Stand();
      lastProneTime_ = lastCrouchTime_ = now;
      landStartTime = now;
    }
    if (camAbove > standingCamHeight * 0.95f) {
      camDampSpeed = 0.1f;
      if (!prone) proneRisen_ = true;
    }
    proneMove = moving && prone;
  }
  if (camAbove > crouchingCamHeight * 0.5f && !crouchRisen_) {
    camDampSpeed = 0.1f;
    crouchRisen_ = true;
  }

  moving = std::fabs(inputY) > 0.15f || std::fabs(inputX) > 0.15f;
  if (lowerMoveFriction && moving != frictionState_) {
    frictionState_ = moving;
    auto& m = capsule_->material;
    m.frictionCombine = moving ? engine::PhysicMaterialCombine::Minimum : engine::PhysicMaterialCombine::Maximum;
    m.dynamicFriction = m.staticFriction = moving ? 0.01f : 1.0f;
  }

  if (!grounded) {
    if (now > airTime + 0.2f) landState = false;
  } else if (jumping) {
    if (now > jumpTimer_ + 0.1f) {
      PlayLanding();
      CameraTrigger("CamLand");
      jumpBtn = false;
      jumping = false;
    }
  } else if (allowJumping && input_->jumpPress && !AimBlocksJump() && jumpBtn && !crouched && !prone && !belowWater && canWaterJump &&
             !climbing && now > landStartTime + antiBunnyHopFactor && (!rayTooSteep || inWater)) {
    jumpTimer_ = now;
    if (player_) Play(player_->jumpfx, 1);
    if (AimLink* aim = GetComponent<AimLink>()) aim->PlayJumpAnim();
    CameraTrigger("CamJump");
    const float g = Physics::gravity().y;
    body_->AddForce(kUp * std::sqrt(std::max(0.0f, -2 * jumpSpeed * g)), engine::ForceMode::VelocityChange);
    jumping = true;
  }
  if (!input_->jumpHold && now > landStartTime + antiBunnyHopFactor) jumpBtn = true;
  TraceStance(before);
}

// Decides whether the player wants to sprint (sprintActive) and may do so (canRun), then moves
// speed and stamina to match. FixedUpdate calls it only while the body is on the ground or
// swimming, so in the air speed and stamina stay as they were.
void FPSRigidBodyWalker::SprintState(float step, double now) {
  const float ts = Time::timeScale();
  const bool hasInput = inputY != 0 || (inputX != 0 && !forwardSprintOnly);
  if (hasInput) {
    if (input_->sprintHold && !sprintStartState_) {
      // A new press with movement input flips the sprint; the release ends it if the key was held
      // longer than sprintDelay_. With 0.4, a key let go after 0.2 s keeps the sprint running and
      // the next press stops it. The delay is scaled because the clock runs with the time scale.
      sprintStart_ = now;
      sprintStartState_ = true;
      sprintEndState_ = false;
      if (sprintEnd_ - now < sprintDelay_ * ts) sprintActive = !sprintActive;
    } else if (!input_->sprintHold && !sprintEndState_) {
      sprintEnd_ = now;
      sprintEndState_ = true;
      sprintStartState_ = false;
      if (now - sprintStart_ > sprintDelay_ * ts) sprintActive = false;
    }
  } else if (!input_->sprintHold) {
    sprintActive = false;
  }

  const float moveY = input_->moveY;
  const bool noStamina = limitedSprint && staminaForSprintAmt <= 0;
  HeldWeapon* weapon = player_ ? player_->currentWeapon() : nullptr;
  const bool weaponCancels =
      weapon && (input_->fireHold || (sprintActive && input_->zoomHold && weapon->canZoom) ||
                 (player_->zoomed && input_->fireHold) || weapon->meleeActive);
  if (weaponCancels || (forwardSprintOnly && ((inputY == 0 && inputX != 0) || moveY <= 0 || inputY < 0)) ||
      swimming || climbing || noStamina || (jumping && jumpCancelsSprint)) {
    cancelSprint = true;
    sprintActive = false;
  }
  // A reload press ends the sprint when the weapon can reload: the weapon
  // reloads only out of a sprint, so the sprint is cancelled first and kept
  // when the weapon turns the reload down.
  if (weapon && sprintActive && reloadThisStep_ && !sprintReload) {
    cancelSprint = true;
    sprintActive = false;
    if (!weapon->CheckForReload()) {
      cancelSprint = false;
      sprintActive = true;
    }
  }
  // Stays set until the sprint is off and the aim key is up, so a sprint doesn't resume while the
  // player still aims.
  if (!sprintActive && !input_->zoomHold) cancelSprint = false;

  if (limitedSprint && staminaForSprintAmt <= 0) {
    if (!breathFxState_ && catchBreathSound && player_) Play(player_->catchBreath, 1);
    breathFxState_ = true;
    staminaDepleted = true;
  }

  // sprintActive is the wish and canRun the fact: speed, stamina, the trace and Lean follow
  // canRun.
  canRun = sprintActive && !crouched && !prone && !cancelSprint && grounded &&
           (forwardSprintOnly ? inputY > 0 : moving);
  if (canRun) {
    if (player_) player_->zoomed = false;
    sprintStopState_ = true;
    if (limitedSprint && staminaForSprintAmt > 0) staminaForSprintAmt -= step;
    if (speed < sprintSpeed - 0.1f)
      speed = std::min(speed + 12 * step, sprintSpeed);
    else if (speed > sprintSpeed + 0.1f)
      speed -= 12 * step;
  } else {
    if (sprintStopState_) {
      sprintStopTime_ = now;
      sprintStopState_ = false;
    }
    // Without the wait, stamina returns second for second. With it, a partly used reserve does the
    // same, but an emptied one comes back in full only once sprintRegenTime has passed since
    // running stopped.
    if (!sprintRegenWait) {
      if (staminaForSprintAmt < staminaForSprint) {
        staminaForSprintAmt = std::min(staminaForSprint, staminaForSprintAmt + step);
        breathFxState_ = false;
      }
    } else if (!staminaDepleted) {
      staminaForSprintAmt = std::min(staminaForSprint, staminaForSprintAmt + step);
    } else if (now > sprintStopTime_ + sprintRegenTime) {
      staminaForSprintAmt = staminaForSprint;
      staminaDepleted = false;
      breathFxState_ = false;
    }
    const float target = swimming ? swimSpeed : walkSpeed * moveSpeedMult;
    // Toward the target without passing it: by whole steps the speed would
    // settle anywhere in the dead band (3.84 for a 4 m/s walk).
    if (std::fabs(speed - target) > 0.1f) speed = engine::MoveTowards(speed, target, 16 * step);
  }
  if (canRun != tracedSprint_) {
    tracedSprint_ = canRun;
    engine::trace::Emit(kinds::Sprint, {{"active", canRun}, {"stamina", staminaForSprintAmt}});
  }
}

void FPSRigidBodyWalker::Lean(float step, float r) {
  const Vector3 pos = transform().position();
  const bool left = input_->leanLeftHold, right = input_->leanRightHold;
  const float hp = player_ ? player_->hitPoints : 100.0f;
  if (!allowLeaning) {
    leanAmt = 0;
  } else if (leanDistance > 0 && Time::timeSinceLevelLoad() > 0.5 && hp >= 1 && !canRun && !prone && grounded &&
             left != right) {
    const float factor = crouched ? crouchLeanAmt : standLeanAmt;
    const Vector3 from = crouched ? pos : pos + kUp * r;
    const Vector3 to = pos + kUp * (capsule_->height * 0.5f - r);
    const Vector3 side = transform().right() * (left ? -1.0f : 1.0f);
    // Out only as far as the wall beside allows: a blocked lean stays upright.
    const bool blocked =
        Physics::CapsuleCast(from, to, r * 0.8f, side, leanDistance * factor, clipMask, kIgnore);
    leanAmt = blocked ? 0 : (left ? -1.0f : 1.0f) * leanDistance * factor;
  } else {
    leanAmt = 0;
  }
  if (sphereCol_ && sphereCol_->enabled()) sphereCol_->center.x = leanAmt;
  leanPos = engine::SmoothDamp(leanPos, leanAmt, leanVel_, 0.1f, step);
  if (leanCol_) {
    const bool out = allowLeaning && std::fabs(leanAmt) > 0.1f;
    if (leanCol_->enabled() != out) leanCol_->SetEnabled(out);
    if (leanCapsule_) {
      leanCapsule_->height = crouched ? 0.75f : 1.5f;
      leanCapsule_->radius = capsuleCheckRadius_;
    }
  }
}

// Writes the body's upward speed outright, replacing gravity and any drift from the step before;
// without forward input that is 0. FixedUpdate skips it while jumping, since it would wipe out the
// take-off speed.
void FPSRigidBodyWalker::VerticalMotion(float r, const Vector3& p1, const Vector3& p2) {
  // Up and down by where the view points while moving forward.
  const float a = LookPitch();
  float vy = 0;
  if (input_->moveY > 0.1f) {
    if (climbing) {
      // A quarter of climbSpeed scaled by the pitch over 48, plus 0.2 so a level look still creeps
      // up: with climbSpeed 4 a pitch of 48 gives 1.2 and a level look 0.2.
      verticalSpeedAmt = engine::Clamp(climbSpeed * 0.25f * a / 48 + 0.2f, -climbSpeed, climbSpeed);
    } else {
      if (!belowWater) {
        // At the surface only a look steeper than 55 down dives. With swimSpeed 4 and pitch -60
        // the result is 1 - 4 * 1.25 = -4; otherwise the body stays level.
        verticalSpeedAmt = a >= -55 ? 0 : 1 - swimSpeed * std::fabs(a / 48);
      } else if (a <= -15 && Physics::CapsuleCast(p1, p2, r * 0.9f, -kUp, capsuleCastHeight_, clipMask, kIgnore)) {
        verticalSpeedAmt = 0;  // nosing into the bottom
      } else {
        verticalSpeedAmt = swimSpeed * a / 48 + 1;
      }
    }
    vy = verticalSpeedAmt;
  }
  Vector3 v = body_->velocity();
  v.y = vy;
  body_->SetVelocity(v);
}

float FPSRigidBodyWalker::ClimbChange() const {
  // Moving, the look's speed again on top of the one just set: on a ladder
  // the body climbs at twice that. Without moving, jump climbs and crouch
  // descends at three quarters of the climbing speed.
  if (input_->moveY > 0.1f) return verticalSpeedAmt;
  if (input_->jumpHold) return climbSpeed * 0.75f;
  if (input_->crouchHold) return -climbSpeed * 0.75f;
  return 0;
}

void FPSRigidBodyWalker::Breath(double now) {
  if (holdingBreath) {
    // A dive whose start nobody wrote begins now, not at the start of time.
    if (!breathHeld_ && diveStartTime < lastDryTime_) diveStartTime = now;
    breathHeld_ = true;
    if (now > diveStartTime + holdBreathDuration / 1.5) drowning = true;
    if (now > diveStartTime + holdBreathDuration && now > drownStartTime) {
      if (player_) HurtOwnBody(*player_, drownDamage, HitKind::Hazard);
      drownStartTime = now + 1.75;
    }
  } else {
    breathHeld_ = false;
    lastDryTime_ = now;
    if (drowning) {
      if (player_) Play(player_->gasp, 0.75f);
      drowning = false;
    }
  }
}

void FPSRigidBodyWalker::FixedUpdate() {
  if (!body_ || !capsule_ || !input_ || Time::timeScale() == 0) return;
  const float step = Time::fixedDeltaTime();
  const double now = Time::time();
  const float radius = capsule_->radius;
  const float r = capsuleCheckRadius_ > 0 ? capsuleCheckRadius_ : radius * 0.9f;
  const Vector3 pos = transform().position();
  const float hp = player_ ? player_->hitPoints : 100.0f;
  reloadThisStep_ = std::exchange(reloadPressed_, false);

  Vector3 sweepBase, sweepHeight;
  float capsuleCastDist;
  if (!prone) {
    capsuleCastDist = playerHeightMod * 0.2f + 0.5f;
    sweepBase = pos - kUp * (0.3f * r);
    sweepHeight = pos + kUp * (r * (crouched ? 0.5f : 0.75f));
  } else {
    capsuleCastDist = 0.25f * r;
    sweepBase = pos;
    sweepHeight = pos + kUp * (0.25f * r);
  }
  const Vector3 velocity = body_->velocity();
  if (engine::Transform* ride = ride_.get()) {
    // The platform's way since the last step, level only: lifts carry by contact.
    const Vector3 at = ride->position();
    rideVelocity_ = Vector3(at.x - rideLast_.x, 0, at.z - rideLast_.z) / step;
    rideLast_ = at;
  } else {
    rideVelocity_ = Vector3(0);
  }
  const float moveX = input_->moveX, moveY = input_->moveY, dz = input_->deadzone;

  if (hp > 1) {
    checkDirection_ = transform().TransformDirection({moveX * limitStrafeSpeed_, 0, moveY * limitStrafeSpeed_});
    RaycastHit wall;
    const bool hit = glm::length(checkDirection_) > 0 &&
                     Physics::CapsuleCast(sweepBase, sweepHeight, r * 0.45f, checkDirection_, wall, capsuleCastDist,
                                          clipMask, kIgnore);
    // A solid wall stops the walk on the ground; for half a second after
    // leaving the ground anything ahead does, a loose body too.
    const bool blocked = hit && ((!wall.rigidbody && grounded) || now < airTime + 0.5);
    // On a ladder the way ahead is the ladder itself: the input passes.
    if (blocked && !climbing) {
      // A wall ahead: only backing away passes.
      inputY = moveY < -dz ? moveY : 0;
      InputYLerpSpeed_ = 128;
    } else if (!sprintActive || (hit && !climbing)) {
      inputY = std::fabs(moveY) > dz ? moveY : 0;
      InputYLerpSpeed_ = swimming ? 3 : InputLerpSpeed;
    } else if (forwardSprintOnly) {
      inputY = 1;
      InputYLerpSpeed_ = swimming ? 3 : InputLerpSpeed;
    } else {
      inputY = std::fabs(moveY) > dz ? engine::MoveTowards(inputY, engine::Sign(moveY), step * InputYLerpSpeed_) : 0;
      InputYLerpSpeed_ = swimming ? 3 : InputLerpSpeed;
    }
    inputX = !sprintActive ? moveX : (std::fabs(moveX) <= 0.4f ? 0 : engine::Sign(moveX));
    InputXLerpSpeed_ = swimming ? 3 : InputLerpSpeed;
    inputXSmoothed = engine::Lerp(inputXSmoothed, inputX, step * InputXLerpSpeed_);
    inputYSmoothed = engine::Lerp(inputYSmoothed, inputY, step * InputYLerpSpeed_);
  }

  if (falling && swimming) {
    // A fall into water ends at the surface. Left to the next ground, the
    // whole dive would count as a fall once the body climbs out.
    falling = false;
    fallingDistance = 0;
    landStartTime = now;
    engine::trace::Emit(kinds::Landed, {{"fall", fallStartLevel - pos.y}, {"damage", 0}, {"water", true}});
  }
  if (climbing && !grounded) {
    // A ladder caught in mid-air holds the body as the ground does, as one
    // climbed from the ground does: the jump ends, the sprint ends, and the
    // fall is over without a landing (it counts again from where the body
    // lets go). Left airborne, a jump carried on up the ladder at take-off
    // speed with gravity off, and reaching the ground dealt the whole fall.
    grounded = true;
    falling = false;
    fallingDistance = 0;
  }
  if (!grounded && !swimming) {
    if (airTimeState_) {
      airTime = now;
      airTimeState_ = false;
    }
    fallingDistance = fallStartLevel - pos.y;
    if (!falling) {
      falling = true;
      fallStartLevel = pos.y;
    }
  } else {
    if (!crouched) {
      const float stepDist = radius * 1.6f;
      const float bottom = CapsuleBottom();
      const float dirLen = glm::length(checkDirection_);
      RaycastHit h1, h3;
      if (dirLen > 0) {
        const Vector3 dir = checkDirection_ / dirLen;
        const Vector3 o1{pos.x, bottom + 0.7f * radius, pos.z};
        const Vector3 o2{pos.x, bottom + maxStepHeight, pos.z};
        if (Physics::Raycast(o1, dir, h1, stepDist, clipMask, kIgnore) && now > lastStepTime + stepDelay &&
            !h1.rigidbody && !Physics::Raycast(o2, dir, stepDist, clipMask, kIgnore) &&
            engine::Angle(h1.normal, kUp) > 85 &&
            Physics::Raycast(o2 + dir * stepDist, -kUp, h3, maxStepHeight, clipMask, kIgnore)) {
          const float h = maxStepHeight - h3.distance;
          if (h > 0.9f * radius) {
            body_->SetPosition(body_->position() + kUp * (h * 0.5f));
            lastStepTime = now;
          }
        }
      }
    } else {
      lastStepTime = now - 0.4;
    }
    // The view follows a step-up slower, so a kerb does not jolt it.
    if (cameraControl_) cameraControl_->camSmoothSpeed = now < lastStepTime + 0.3 ? 0.12f : camSmoothSpeedAtStart_;
    airTimeState_ = true;
    if (falling) {
      fallingDistance = 0;
      landStartTime = now;
      // The fall ends where the body comes to stand on the ground the probe
      // found. The body itself is read one step after that probe, by then up
      // to a step's travel (0.35 m after 8 m) above or inside the floor, which
      // made the same drop count longer or shorter by the step's timing.
      const float landLevel = groundFound_ ? groundLevel_ : pos.y;
      const float d = fallStartLevel - landLevel;
      if (d > 2) {
        PlayLanding();
        CameraTrigger("CamLand");
      }
      float damage = 0;
      if (fallStartLevel - fallDamageThreshold > landLevel && !inWater) {
        const float before = player_ ? player_->hitPoints : 0;
        CalculateFallingDamage(d);
        damage = player_ ? before - player_->hitPoints : 0;
      }
      engine::trace::Emit(kinds::Landed, {{"fall", d}, {"damage", damage}, {"water", inWater}});
      falling = false;
    }
    if (allowSprinting) SprintState(step, now);

    auto ease = [&](float& amt, bool down, float floor) {
      amt = down ? std::max(floor, amt - step) : std::min(1.0f, amt + step);
    };
    ease(zoomSpeedAmt_, zoomSpeed, zoomSpeedPercentage);
    ease(crouchSpeedAmt_, crouched || midPos < standingCamHeight, crouchSpeedPercentage);
    ease(proneSpeedAmt_, prone && midPos < standingCamHeight, proneSpeedPercentage);
    ease(speedAmtY_, inputY < 0, backwardSpeedPercentage);
    ease(speedAmtX_, inputX != 0 && inputY == 0, strafeSpeedPercentage);

    if (Time::timeSinceLevelLoad() > 0.5) {
      const float f = playerHeightMod / 2.24f + 1;
      if (!crouched && !prone && hp >= 1) {
        midPos = standingCamHeight;
        // The third-person body stands up faster than the first-person view.
        const float g = cameraControl_ && cameraControl_->thirdPersonActive ? 2 * f : 0.9f * f;
        capsule_->height = std::min(capsule_->height + g * step * 4, standingCapsuleheight);
      } else if (crouched && hp >= 1) {
        midPos = crouchingCamHeight;
        capsule_->height = std::max(capsule_->height - f * step * 4, crouchingCapsuleHeight);
      } else {
        midPos = proneCamHeight;
        capsule_->height = crouchingCapsuleHeight / 1.15f;
      }
    }
    Lean(step, r);
  }

  {
    const Vector3 p1 = pos;
    const Vector3 p2 = pos + kUp * (capsule_->height * (prone ? 0.4f : 0.45f));
    if ((climbing || swimming) && !jumping) VerticalMotion(r, p1, p2);
  }
  if (!(player_ && player_->invulnerable)) Breath(now);

  // Ground probe, then the footstep surface.
  {
    const Vector3 p1 = pos;
    RaycastHit ground;
    groundFound_ = Physics::CapsuleCast(p1, p1 + kUp * (radius * 0.8f), r * 0.9f, -kUp, ground,
                                        capsuleCastHeight_ * 1.2f, clipMask, kIgnore);
    if (groundFound_) {
      grounded = true;
      // Where the body's middle sits once its feet rest on that ground.
      groundLevel_ = ground.point.y + (pos.y - CapsuleBottom());
      if (footsteps_ && ground.collider) {
        const std::string& tag = ground.collider->gameObject().tag;
        footsteps_->materialType = tag;
        const engine::Terrain* terrain = engine::Terrain::Active(world());
        footsteps_->onTerrain = terrain && terrain->IsTerrainCollider(ground.collider);
        if (!inWater && !swimming) {
          const Footsteps& f = *footsteps_;
          const auto& clip = climbing ? f.dirtLand
                             : tag == "Water" ? f.waterLand
                             : tag == "Wood"  ? f.woodLand
                             : tag == "Metal" ? f.metalLand
                             : tag == "Stone" ? f.stoneLand
                                              : f.dirtLand;
          if (clip) landfx = clip;
        }
      }
    } else if (!climbing && !swimming && now > lastStepTime + 0.3) {
      grounded = false;
    }
  }

  // The slope under the body.
  {
    RaycastHit h1;
    if (Physics::Raycast(pos, -kUp, h1, rayCastHeight_, clipMask, kIgnore)) {
      if (engine::Angle(h1.normal, kUp) <= static_cast<float>(slopeLimit) || inWater) {
        rayTooSteep = false;
      } else {
        RaycastHit h2;
        const Vector3 ahead = pos + engine::SafeNormalize(moveDirection_) * r;
        rayTooSteep = !(Physics::Raycast(ahead, -kUp, h2, rayCastHeight_, clipMask, kIgnore) && h2.point.y < h1.point.y);
      }
    }
  }

  limitStrafeSpeed_ = std::fabs(inputX) > 0.5f && std::fabs(inputY) > 0.5f ? diagonalStrafeAmt : 1;

  if ((grounded || climbing || swimming || now < airTime + 0.45) && hp > 1) {
    moveDirection_ = transform().TransformDirection(
                         {inputXSmoothed * limitStrafeSpeed_, 0, limitStrafeSpeed_ * inputYSmoothed}) *
                     (speed * speedAmtX_ * speedAmtY_ * crouchSpeedAmt_ * proneSpeedAmt_ * zoomSpeedAmt_);
    if (!(capsuleTooSteep && rayTooSteep && !climbing && !swimming)) {
      Vector3 change = moveDirection_ + rideVelocity_ - velocity;
      const float lim = static_cast<float>(maxVelocityChange);
      change.x = engine::Clamp(change.x, -lim, lim);
      change.z = engine::Clamp(change.z, -lim, lim);
      change.y = climbing ? ClimbChange() : 0;
      body_->AddForce(change, engine::ForceMode::VelocityChange);
    }
  } else if (hp < 1 && look_ && look_->enabled()) {
    look_->SetEnabled(false);  // the dead do not look around
  }

  // Gravity: twice the world's while up on the feet or in the air.
  if (climbing) {
    body_->useGravity = false;
  } else if (swimming) {
    body_->useGravity = false;
    const bool jump = input_->jumpHold, crouch = input_->crouchHold;
    if (now < swimStartTime + 0.2) {
      // Just in: sink on unless the bottom is right below.
      if (now < landStartTime + 0.3 &&
          !Physics::CapsuleCast(pos, pos + kUp * (capsule_->height * 0.45f), r * 0.9f, -kUp, capsuleCastHeight_,
                                clipMask, kIgnore))
        body_->AddForce(kUp * swimmingVerticalSpeed, engine::ForceMode::VelocityChange);
    } else {
      const float rate = 4 * step;
      if (jump) {
        swimmingVerticalSpeed = belowWater ? engine::MoveTowards(swimmingVerticalSpeed, 3, rate) : 0;
        if (belowWater && holdingBreath) canWaterJump = false;
      } else if (crouch) {
        swimmingVerticalSpeed = engine::MoveTowards(swimmingVerticalSpeed, -3, rate);
      } else {
        swimmingVerticalSpeed = belowWater ? engine::MoveTowards(swimmingVerticalSpeed, -0.2f, rate) : 0;
      }
      if (!belowWater && !jump) canWaterJump = true;
      body_->AddForce(kUp * swimmingVerticalSpeed, engine::ForceMode::VelocityChange);
    }
  } else {
    body_->useGravity = true;
    if (!((crouched || prone) && grounded)) body_->AddForce(Physics::gravity() * body_->mass, engine::ForceMode::Force);
  }

  Vector3 v = body_->velocity();
  if (v.y > verticalSpeedLimit) {
    v.y = engine::Clamp(v.y, -500.0f, verticalSpeedLimit);
    body_->SetVelocity(v);
  }
}

namespace {
const PlatformLink* PlatformOf(const engine::Collision& c) {
  const PlatformLink* link = c.gameObject ? c.gameObject->GetComponent<PlatformLink>() : nullptr;
  if (!link && c.transform) link = c.transform->gameObject().GetComponent<PlatformLink>();
  return link && link->carriesRiders() ? link : nullptr;
}
}  // namespace

void FPSRigidBodyWalker::OnCollisionEnter(const engine::Collision& c) {
  OnCollisionStay(c);
  if (parentState_ || !capsule_ || !PlatformOf(c)) return;
  const float below = CapsuleBottom() + capsule_->radius;
  // A contact counts as underfoot within one radius of the capsule's bottom and with a normal
  // under 70 degrees from up, so brushing a platform's side doesn't start a ride.
  bool underfoot = false;
  for (const engine::ContactPoint& p : c.contacts)
    underfoot = underfoot || (p.point.y < below && engine::Angle(p.normal, kUp) < 70);
  if (!underfoot) return;
  // Ride along. The body keeps its place in the scene: a simulated body
  // under a moving parent would be carried twice, by the parent and by
  // its own motion, so it is driven at the platform's speed instead.
  ride_ = c.transform ? c.transform : &c.gameObject->transform();
  rideLast_ = ride_->position();
  rideVelocity_ = Vector3(0);
  playerParented = parentState_ = true;
}

// Contacts above the lower sphere are skipped. lowpos gathers the lowest contact until
// OnCollisionExit resets it, and with several contacts the last one that qualifies decides
// capsuleTooSteep.
void FPSRigidBodyWalker::OnCollisionStay(const engine::Collision& c) {
  if (!capsule_) return;
  const float bottom = CapsuleBottom();
  const float r = capsule_->radius;
  for (const engine::ContactPoint& p : c.contacts) {
    if (p.point.y >= bottom + r) continue;
    lowpos = std::min(lowpos, p.point.y);
    capsuleTooSteep = engine::Angle(p.normal, kUp) > static_cast<float>(slopeLimit) && !inWater && lowpos < bottom - 0.2f;
  }
}

// parentState_ is cleared when any contact ends, which lets a later contact start a ride; ride_ is
// dropped only on leaving a platform that carries riders.
void FPSRigidBodyWalker::OnCollisionExit(const engine::Collision& c) {
  if (playerParented && PlatformOf(c)) {
    ride_.reset();
    rideVelocity_ = Vector3(0);
    playerParented = false;
  }
  parentState_ = false;
  inWater = false;
  capsuleTooSteep = false;
  lowpos = transform().position().y;
}

}  // namespace game
