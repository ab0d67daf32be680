// WeaponBehavior: scene fields, start-up, raising the weapon, and the frame:
// the readiness rule, the sprint pose and the trigger handling.
#include "weapons/weapon_behavior.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "weapons/weapon_slot_fields.h"
#include "weapons/weapon_tuning_fields.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/widgets/text.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/hud_links.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/ironsights.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_effects.h"
#include "weapons/weapon_pivot.h"

namespace game {

using engine::Time;
using engine::Vector3;

void WeaponBehavior::Reflect(engine::TypeBuilder<WeaponBehavior>& t) {
  // Inherited from the player's view of the weapon in hand.
  ZORN_FIELD(t, unarmed);
  ZORN_FIELD(t, bulletsPerClip);
  ZORN_FIELD(t, bulletsToReload);
  ZORN_FIELD(t, fireRate);
  ZORN_FIELD(t, readyTimeAmt);
  ZORN_FIELD(t, meleeSwingDelay);
  ZORN_FIELD(t, canZoom);
  ZORN_FIELD(t, canJumpZoom);
  ZORN_FIELD(t, fpZoomForTp);
  ZORN_FIELD(t, showZoomedCrosshair);
  ZORN_FIELD(t, showAimingCrosshair);
  ZORN_FIELD(t, zoomIsBlock);
  ZORN_FIELD(t, blockDefenseAmt);
  ZORN_FIELD(t, onlyBlockMelee);
  ZORN_FIELD(t, blockCoverage);
  ZORN_FIELD(t, hitCancelsBlock);
  ZORN_FIELD(t, blockSound);
  ZORN_FIELD(t, silent);
  ZORN_FIELD(t, shootStartTime);
  ZORN_FIELD(t, reloadLastStartTime);
  ZORN_FIELD(t, reloadLastTime);
  ZORN_FIELD(t, lastReload);
  ZORN_FIELD(t, meleeActive);
  ZORN_FIELD(t, reloading);
  ZORN_FIELD(t, weaponNumber);
  DeclareWeaponSlotFields(t);
  DeclareWeaponTuningFields(t);
  // Running state that tools and tests read by name.
  ZORN_FIELD(t, canShoot);
  ZORN_FIELD(t, shooting);
  t.field("bulletsJustFired", &WeaponBehavior::bulletsJustFired_);
  t.field("burstShotsFired", &WeaponBehavior::burstShotsFired_);
  ZORN_FIELD(t, fireHoldMult);
  t.field("nextFireTime", &WeaponBehavior::nextFireTime_);
  t.field("lastFireTime", &WeaponBehavior::lastFireTime_);
  t.field("audioDisabled", &WeaponBehavior::audioDisabled_);
}

// ---- links ----

namespace {
AmmoTextLink* AmmoTextOf(engine::Text* label) { return label ? label->gameObject().GetComponent<AmmoTextLink>() : nullptr; }
}  // namespace

bool WeaponBehavior::Link() {
  // The main camera sits beside the weapon rig under the camera object.
  camControl_ = nullptr;
  for (engine::Transform* a = transform().parent(); a && !camControl_; a = a->parent())
    camControl_ = a->gameObject().GetComponentInChildren<CameraControl>(true);
  if (!camControl_ || !camControl_->playerObj) return false;
  playerObj_ = camControl_->playerObj.get();
  camera_ = &camControl_->transform();
  camObject_ = camera_->parent();
  player_ = playerObj_->GetComponent<FPSPlayer>();
  AmmoText1_ = AmmoTextOf(player_ ? player_->ammoText1.get() : nullptr);
  AmmoText2_ = AmmoTextOf(player_ ? player_->ammoText2.get() : nullptr);
  walker_ = playerObj_->GetComponent<FPSRigidBodyWalker>();
  input_ = playerObj_->GetComponent<InputControl>();
  aim_ = playerObj_->GetComponent<AimLink>();
  ironsights_ = playerObj_->GetComponent<Ironsights>();
  look_ = camObject_ ? camObject_->gameObject().GetComponent<SmoothMouseLook>() : nullptr;
  cameraAnimator_ = camera_->gameObject().GetComponent<engine::Animator>();
  animator_ = GetComponent<engine::Animator>();
  weaponAnimator_ = weaponMesh ? weaponMesh->GetComponent<engine::Animator>() : animator_;
  inventory_ = nullptr;
  effects_ = WeaponEffects::instance();
  pool_ = KivObjectPool::instance();
  // The weapon holder: the inventory's object, or else the nearest one above
  // that carries sound sources.
  holder_ = nullptr;
  for (engine::Transform* a = transform().parent(); a && !holder_; a = a->parent())
    if ((inventory_ = a->gameObject().GetComponent<InventoryLink>())) holder_ = a;
  weapons_ = holder_ ? holder_->gameObject().GetComponent<PlayerWeapons>() : nullptr;
  pivot_ = holder_ ? holder_->gameObject().GetComponentInChildren<WeaponPivot>(true) : nullptr;
  for (engine::Transform* a = transform().parent(); a && !holder_; a = a->parent())
    if (a->gameObject().GetComponent<engine::AudioSource>()) holder_ = a;
  // The holder's sources: [0] shots, [1] everything else, [2] the second shot source.
  std::vector<engine::AudioSource*> sources;
  if (holder_) holder_->gameObject().GetComponents(sources);
  firefx_ = sources.size() > 0 ? sources[0] : nullptr;
  otherfx_ = sources.size() > 1 ? sources[1] : nullptr;
  autoFire1_ = firefx_;
  autoFire2_ = sources.size() > 2 ? sources[2] : nullptr;
  if (sources.size() < 3 && !unarmed)
    engine::Log::Warning("WeaponBehavior on \"" + gameObject().Path() + "\": the weapon holder needs three audio sources");
  linked_ = player_ && walker_ && input_;
  return linked_;
}

void WeaponBehavior::Start() {
  if (weaponMesh) meshStartScale_ = weaponMesh->transform().localScale();
  Link();
  if (weapons_) {
    shadeColor = weapons_->shadeColor;
    if (weapons_->sunLightObj) sunLightObj = weapons_->sunLightObj;
  }
  if (weaponMesh) {
    std::vector<engine::MeshRenderer*> renderers;
    weaponMesh->GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers)
      if (r != ignoreMeshShading.get()) materialList_.push_back(&r->material);
  }
  if (unarmed) return;
  ComputeOrigin();
  muzzleRenderer_ = FPmuzzleRenderer.get();
  muzzleLight_ = muzzleLightObj ? muzzleLightObj->GetComponent<engine::Light>() : nullptr;
  if (meleeSwingDelay == 0) {
    if (FPmuzzleRenderer) FPmuzzleRenderer->SetEnabled(false);
    if (TPmuzzleRenderer) TPmuzzleRenderer->SetEnabled(false);
    if (muzzleLight_) muzzleLight_->SetEnabled(false);
    if (FPmuzzleRenderer) muzzleFlashColor_ = FPmuzzleRenderer->material.tintColor;
    bulletsLeft = engine::Clamp(bulletsLeft, 0, bulletsPerClip);
  } else {
    bulletsLeft = bulletsPerClip;
  }
  muzzleFlashReduction_ = projectileCount > 1 ? 2.0f : semiAuto ? 3.5f : 6.5f;
  liquidMask_ = bulletMask & ~(1 << 18);
  shootStartTime = -1;
  shotSpreadAmt_ = shotSpread;
  initialSilentShots_ = silentShots;
  silent = silentShots;
  ammo = engine::Clamp(ammo, 0, maxAmmo);
  bulletsToReload = engine::Clamp(bulletsToReload, 0, bulletsPerClip);
  recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
  fireModeState_ = true;
  firingPauseMinimumTime_ = fireRate;
}

// Before Start has run there is nothing to do, because Start links by itself. Later activations
// look the links up again, since the object may have been moved under another holder.
void WeaponBehavior::OnEnable() {
  // A weapon made current outside the inventory (a scene with one weapon)
  // starts raised.
  if (started()) Link();
}

void WeaponBehavior::InitializeWeapon() {
  Link();
  if (firefx_) {
    firefx_->spatialBlend = 0;
    firefx_->panStereo = 0;
  }
  if (autoFire1_) autoFire1_->clip = fireSnd;
  if (autoFire2_) autoFire2_->clip = fireSnd;
  firingPauseMinimumTime_ = fireRate;
  CancelWeaponPull(false);
  muzzActive = true;
  if (!doReload && !nonReloadWeapon && ammo < 1 && walker_) walker_->hideWeapon = true;
  if (useLight) {
    engine::SetActive(lightConeMesh, lightOn);
    if (spot) spot->SetEnabled(lightOn);
    if (point) point->SetEnabled(lightOn);
  }
  const bool usable = ammo > 0 || doReload || meleeSwingDelay > 0;
  if (!unarmed && usable && Time::timeSinceLevelLoad() > 2 && inventory_ && inventory_->switching) {
    StopReload();
    reloading = false;
    if (aim_) aim_->reloading = false;
    startTime_ = static_cast<float>(Time::time());
    if (!isOffhandThrow) {
      readyTimeAmt = readyTime;
      PlaySound(otherfx_, readySnd);
      if (!(inventory_ && inventory_->offhandThrowActive)) Trigger(weaponAnimator_, "Ready");
    } else {
      isOffhandThrow = false;
      readyTimeAmt = readyTime * offhandThrowReadyMod;
    }
  }
}

// ---- the frame ----

void WeaponBehavior::ReadPlayer() {
  // Fills one snapshot per frame so that the steps of Update judge the same input and movement.
  // Writes to the walker or inventory later in the frame do not show in ps_ until the next call.
  // Missing optional links read as false or zero.
  PlayerState& s = ps_;
  s.alive = player_->hitPoints >= 1;
  const FPSRigidBodyWalker& w = *walker_;
  s.sprintActive = w.sprintActive;
  s.sprintReload = w.sprintReload;
  s.cancelSprint = w.cancelSprint;
  s.forwardSprintOnly = w.forwardSprintOnly;
  s.moving = w.moving;
  s.grounded = w.grounded;
  s.jumping = w.jumping;
  s.crouched = w.crouched;
  s.prone = w.prone;
  s.fallingDistance = w.fallingDistance;
  s.playerHeightMod = w.playerHeightMod;
  s.hideWeapon = w.hideWeapon;
  s.lowerGunForClimb = w.lowerGunForClimb;
  s.lowerGunForSwim = w.lowerGunForSwim;
  s.holdingBreath = w.holdingBreath;
  s.holdingObject = w.holdingObject;
  s.proneRising = w.proneRisen() && w.midPos < w.standingCamHeight;
  s.thirdPerson = camControl_ && camControl_->thirdPersonActive;
  s.rotating = camControl_ && camControl_->rotating;
  s.zoomDistance = camControl_ ? camControl_->zoomDistance : 0;
  s.dzAiming = look_ && look_->dzAiming;
  s.lookPitch = look_ ? look_->inputY : 0;
  const InputControl& in = *input_;
  s.fireHold = in.fireHold;
  s.firePress = in.firePress;
  s.reloadPress = in.reloadPress;
  s.fireModePress = in.fireModePress || in.xboxDpadUpPress;
  s.meleePress = in.meleePress;
  s.grenadeHold = in.grenadeHold;
  s.flashlightPress = in.flashlightPress;
  s.zoomPress = in.zoomPress;
  s.switching = inventory_ && inventory_->switching;
  s.pullGrenade = inventory_ && inventory_->pullGrenadeState;
  s.offhandThrow = inventory_ && inventory_->offhandThrowActive;
  s.grenadeWeapon = weapons_ && weapons_->grenadeWeapon == weaponNumber;
  s.displayingGrenade = weapons_ && weapons_->displayingGrenade;
  s.zoomed = player_->zoomed;
  s.canBackstab = player_->canBackstab;
}

void WeaponBehavior::Update() {
  const float ts = Time::timeScale();
  const float dt = Time::deltaTime();
  if (ts <= 0 || dt <= 0) return;
  if (!linked_ && !Link()) return;
  const double now = Time::time();
  ReadPlayer();
  FrameStart(now);
  if (!unarmed && ps_.alive) {
    ReloadBookkeeping(now);
    ReadinessRule(now);
    DryFireClick(now);
    FireModeSwitch();
    if (now - shootStartTime > fireRate + 0.2) bulletsJustFired_ = 0;
  }
  if (!unarmed) SprintAnimation(now);
  SetAudioPitch();
  if (ps_.thirdPerson) {
    if (TPmuzzleRenderer) muzzleRenderer_ = TPmuzzleRenderer.get();
    if (FPmuzzleRenderer) FPmuzzleRenderer->SetEnabled(false);
  } else {
    muzzleRenderer_ = FPmuzzleRenderer.get();
  }
  if (!unarmed) {
    if (!ps_.alive) {
      if (doReleaseFire_ && inventory_) inventory_->offhandThrowActive = false;
    } else {
      FlashFade(dt, now);
      ReloadAction(now);
      ChargeAndRelease(now, dt);
      OffhandMelee(now);
      TriggerHandling(now);
      if (now - shootStartTime > 0.2) shooting = false;
    }
  }
  WeaponLight();
  lastReload = now < reloadLastStartTime + reloadLastTime;
  if (aim_) reloading = aim_->reloading;
}

void WeaponBehavior::FrameStart(double now) {
  // The ray along the weapon holder's forward axis (turned by the weapon's
  // dead-zone offset), and where it points 20 units out.
  if (camera_ && holder_) {
    const Vector3 f = pivot_ && pivot_->offCentre() ? holder_->rotation() * (pivot_->aimOffset() * engine::kForward)
                                                    : holder_->forward();
    const Vector3 target = camera_->position() + f * 20.0f;
    weaponLookDirection = engine::SafeNormalize(target - camera_->position());
  }
  if (ps_.thirdPerson) {
    if (!thirdpersonState_ && weaponMesh) weaponMesh->transform().SetLocalScale(Vector3(0.001f));
    thirdpersonState_ = true;
    readyTimeAmt = 0.2f * readyTime;
  } else if (thirdpersonState_) {
    if (weaponMesh) weaponMesh->transform().SetLocalScale(meshStartScale_);
    thirdpersonState_ = false;
  }
  if (!doReload && !nonReloadWeapon && ammo < 1) walker_->hideWeapon = true;
  Shading(now, Time::smoothDeltaTime());
  ComputeOrigin();
  for (AmmoTextLink* t : {AmmoText1_.get(), AmmoText2_.get()}) {
    if (!t) continue;
    t->ammoGui = bulletsLeft;
    t->ammoGui2 = ammo;
    if (isGun()) t->showMags = doReload;
  }
}

void WeaponBehavior::ReadinessRule(double now) {
  const bool gunAim = ps_.zoomed && meleeSwingDelay == 0;
  if (ps_.hideWeapon) {
    CancelWeaponPull(false);
    hideAnimState_ = true;
    if (inventory_) {
      inventory_->pullGrenadeState = false;
      inventory_->offhandThrowActive = false;
      inventory_->grenadeThrownState = false;
    }
    if (ps_.lowerGunForClimb) {
      if (ironsights_) ironsights_->climbMove = meleeSwingDelay == 0 ? -0.4f : -1.4f;
      canShoot = false;
      sprintState = false;
      return;
    }
  } else {
    hideAnimState_ = false;
    if (ironsights_) ironsights_->climbMove = 0;
    const bool moves = (ps_.forwardSprintOnly ? walker_->inputY != 0 : ps_.moving) ||
                       (ps_.prone && walker_->inputX != 0);
    const bool lowered = (ps_.sprintActive || ps_.prone) && (!reloading || ps_.sprintReload) && !ps_.crouched &&
                         !gunAim && !ps_.cancelSprint && !(!ps_.grounded && ps_.jumping) &&
                         ps_.fallingDistance <= 0.75f && (!ps_.fireHold || ps_.prone) && moves;
    if (lowered) {
      sprintState = false;
      canShoot = false;
      return;
    }
    if (!((ps_.sprintActive || ps_.prone) && !ps_.moving)) sprintReloadState_ = false;
  }
  if (!sprintState) {
    recoveryTime = static_cast<float>(now);
    sprintState = true;
  }
  canShoot = true;
}

// Fires animator triggers only when the pose changes, using sprintAnimState as memory; setting
// them on each frame would keep restarting the transition. Both changes also stamp
// sprintSwitchTime.
void WeaponBehavior::SprintAnimation(double now) {
  const bool lowered = !canShoot && !ps_.hideWeapon && !ps_.crouched && !ps_.proneRising && !reloading &&
                       !ps_.cancelSprint && ps_.moving;
  if (lowered) {
    if (!sprintAnimState) {
      if (weapons_) weapons_->sprintSwitchTime = float(now);
      Trigger(animator_, "Sprinting");
      sprintAnimState = true;
    }
  } else if (sprintAnimState) {
    if (weapons_) weapons_->sprintSwitchTime = float(now);
    Trigger(animator_, "SprintingReverse");
    sprintAnimState = false;
  }
}

bool WeaponBehavior::ReadyToFire(double now) const {
  return canShoot && !reloading && !ps_.switching && now >= startTime_ + readyTimeAmt;
}

void WeaponBehavior::TriggerHandling(double now) {
  const bool pulled = fireOnRelease ? (doReleaseFire_ && !waterFireState_) : (ps_.fireHold && !meleeActive);
  if (pulled) {
    if (semiAuto) {
      if (!semiState_) {
        Fire();
        semiState_ = true;
      }
    } else if (burstFire) {
      if (!burstState_ && !burstHold_) {
        burstState_ = true;
        if (burstShotsFired_ < burstShots) burstHold_ = true;
      }
    } else {
      Fire();
    }
  } else {
    semiState_ = false;
    burstHold_ = false;
  }
  if (burstState_ && burstFire) {
    if (!ReadyToFire(now)) {
      burstState_ = false;
      burstShotsFired_ = 0;
      Fire();
    } else if (burstShotsFired_ < burstShots) {
      Fire();
    } else {
      burstState_ = false;
      burstShotsFired_ = 0;
    }
  }
}

void WeaponBehavior::SetAudioPitch() {
  const float ts = Time::timeScale();
  if (otherfx_) otherfx_->pitch = ts;
  if (firefx_) firefx_->pitch = firePitch_ * ts;
  if (autoFire2_) autoFire2_->pitch = firePitch_ * ts;
}

void WeaponBehavior::FlashFade(float dt, double now) {
  if (muzzleRenderer_ && muzzleRenderer_->enabled()) {
    flashAlpha_ = std::max(0.0f, flashAlpha_ - muzzleFlashReduction_ * dt);
    if (flashAlpha_ <= 0) muzzleRenderer_->SetEnabled(false);
    engine::Color c = muzzleFlashColor_;
    c.a = flashAlpha_;
    muzzleRenderer_->material.SetColor("_TintColor", c);
  }
  if (!muzzleLight_) return;
  if (!ps_.thirdPerson) {
    if (now - lastShotTime_ > muzzleLightDelay && muzzleLight_->enabled()) {
      muzzleLight_->intensity = std::max(0.0f, muzzleLight_->intensity - muzzleLightReduction * dt);
      if (muzzleLight_->intensity <= 0) muzzleLight_->SetEnabled(false);
    }
  } else {
    muzzleLight_->SetEnabled(false);
    muzzleLight_->intensity = 0;
  }
}

// ---- helpers ----

void WeaponBehavior::PlaySound(engine::AudioSource* s, const std::shared_ptr<const engine::AudioClip>& clip,
                               float volume) {
  if (s && clip) s->PlayOneShot(clip, volume);
}

// A trigger sent to a missing or uninitialised animator is dropped, not queued. Callers such as
// SprintAnimation still change their own state, so that transition is not retried.
void WeaponBehavior::Trigger(engine::Animator* a, const char* name) const {
  if (a && a->isInitialized()) a->SetTrigger(name);
}

}  // namespace game
