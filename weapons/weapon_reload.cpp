// WeaponBehavior: reloading (whole magazines or shell by shell) with its
// cancel rules and the automatic reload, the dry-fire click and the
// fire-mode switch.
#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "weapons/trace_kinds.h"
#include "weapons/weapon_behavior.h"

namespace game {

using engine::Time;

// Keeps the weapon's flag and the Ironsights copy equal. TryExplicitReload reads the copy when
// there is one, so setting reloading directly would let the two disagree.
void WeaponBehavior::SetReloading(bool on) {
  reloading = on;
  if (aim_) aim_->reloading = on;
}

// Ends only the routine; the flag, the counters and the sound are left to the caller.
void WeaponBehavior::StopReload() { StopRoutine("Reload"); }

bool WeaponBehavior::ShellDue(double now) const {
  // The next shell is due in this very frame (its step resumes after the
  // weapon's frame), so the comparison keeps that frame, allowing for the
  // rounding of the stored time.
  return now - reloadEndTime_ >= reloadTime - 1e-4;
}

void WeaponBehavior::PlayOther(const std::shared_ptr<const engine::AudioClip>& clip, float pitch) {
  if (!otherfx_) return;
  otherfx_->clip = clip;
  otherfx_->volume = 1;
  otherfx_->pitch = pitch;
  if (clip) otherfx_->Play();
}

void WeaponBehavior::DropOtherClip() {
  if (!otherfx_) return;
  otherfx_->Stop();
  otherfx_->clip = nullptr;
}

void WeaponBehavior::TraceReload(const char* op) {
  engine::trace::Emit(kinds::WeaponReload, {{"weapon", gameObject().name}, {"op", op}, {"loaded", bulletsLeft},
                                            {"ammo", ammo}, {"shell_by_shell", shellByShell()}});
}

engine::Routine WeaponBehavior::Reload() {
  const bool sprintBlocks = ps_.sprintActive && (std::abs(walker_->inputX) > 0.75f || std::abs(walker_->inputY) > 0.75f) &&
                            !ps_.cancelSprint && !ps_.sprintReload;
  if (meleeActive || walker_->hideWeapon || Time::timeSinceLevelLoad() <= 2 || ammo < 1 || sprintBlocks) co_return;
  player_->zoomed = false;
  const bool first = !reloading && bulletsReloaded == 0;
  if (!shellByShell()) {
    PlayOther(reloadSnd);
    if (cameraAnimator_) cameraAnimator_->speed = 1;
    const int slot = weaponNumber;
    Trigger(cameraAnimator_, PistolSprintAnim                        ? "CamReloadPistol"
                             : (slot >= 5 && slot <= 7)               ? "CamReloadAK47"
                                                                      : "CamReloadMP5");
    Trigger(weaponAnimator_, "Reload");
  }
  SetReloading(true);
  reloadStartTime_ = static_cast<float>(Time::time());
  burstState_ = false;
  burstShotsFired_ = 0;
  if (first) TraceReload("start");
  if (!shellByShell() || bulletsReloaded > 0) co_await engine::Wait(reloadTime);

  bulletsNeeded_ = bulletsPerClip - bulletsLeft;
  if (!shellByShell()) {
    SetReloading(false);
    CompleteMagazine();
    TraceReload("end");
    co_return;
  }
  const int n = std::min(bulletsNeeded_, bulletsToReload);
  if (ammo >= n) {
    bulletsLeft += n;
    ammo -= n;
    bulletsReloaded += bulletsToReload;
  } else {
    bulletsLeft += ammo;
    ammo = 0;
  }
  if (bulletsNeeded_ < 1) {
    SetReloading(false);
    bulletsReloaded = 0;
    TraceReload("end");
    co_return;
  }
  TraceReload("shell");
  StartRoutine("Reload", Reload());
  Trigger(weaponAnimator_, "Reload");
  Trigger(cameraAnimator_, "CamReloadSingle");
  const bool more = bulletsNeeded_ > bulletsToReload && ammo >= 1;
  const bool bodyAnims = PlayerModelAnim && !ps_.prone;
  if (more) {
    if (bodyAnims) Trigger(PlayerModelAnim.get(), "ReloadSingle");
  } else {
    Trigger(weaponAnimator_, "Neutral");
    if (bodyAnims) Trigger(PlayerModelAnim.get(), "ReloadLast");
    if (tpUseShotgunAnims) Trigger(tpShotgunAnim.get(), "Pump");
    reloadLastStartTime = static_cast<float>(Time::time());
    SetReloading(false);
  }
  const float ts = Time::timeScale();
  PlayOther(more ? reloadSnd : reloadLastSnd, engine::Random::Range(0.95f * ts, ts));
  reloadEndTime_ = static_cast<float>(Time::time());
}

void WeaponBehavior::CompleteMagazine() {
  bulletsNeeded_ = bulletsPerClip - bulletsLeft;
  if (ammo >= bulletsNeeded_) {
    ammo -= bulletsNeeded_;
    bulletsLeft = bulletsPerClip;
  } else {
    bulletsLeft += ammo;
    ammo = 0;
  }
}

void WeaponBehavior::ReloadBookkeeping(double now) {
  if (!doReload || meleeActive) return;
  const bool sprintCancel = ps_.sprintActive && ps_.moving && !ps_.sprintReload && !ps_.fireHold && !ps_.cancelSprint;
  const bool fireCancel = ps_.fireHold && shellByShell() && bulletsReloaded >= 2 * bulletsToReload &&
                          ShellDue(now);
  if (sprintCancel || fireCancel || ps_.hideWeapon) {
    if (reloading) CancelReload(now);
    return;
  }
  if (bulletsLeft < 1 && now - shootStartTime > fireRate && (canShoot || ps_.sprintReload) && ammo >= 1 &&
      !reloading && !ps_.switching && !ps_.hideWeapon && now > startTime_ + readyTimeAmt)
    StartRoutine("Reload", Reload());
}

void WeaponBehavior::CancelReload(double now) {
  SetReloading(false);
  StopReload();
  if (shellByShell()) {
    bulletsReloaded = 0;
    reloadStartTime_ = reloadEndTime_ = reloadLastStartTime = -16;
  }
  if (cameraAnimator_) cameraAnimator_->speed = 1;
  Trigger(cameraAnimator_, "CamIdle");
  if (shellByShell() || now - reloadStartTime_ < reloadTime / 2 || sprintReloadState_) {
    DropOtherClip();
    if (!shellByShell()) Trigger(weaponAnimator_, "Reload");
    TraceReload("cancel");
  } else {
    // Past half-way on a reload nobody asked for: the magazine is in.
    CompleteMagazine();
    sprintReloadState_ = true;
    TraceReload("end");
  }
}

bool WeaponBehavior::ReloadAllowed(double now) const {
  return ammo > 0 && doReload && bulletsLeft < bulletsPerClip && now - shootStartTime > fireRate && !ps_.fireHold;
}

void WeaponBehavior::ReloadAction(double now) {
  if (!ps_.reloadPress || reloading || !ReloadAllowed(now)) return;
  sprintReloadState_ = true;
  StartRoutine("Reload", Reload());
}

bool WeaponBehavior::TryExplicitReload() {
  if (!linked_ && !Link()) return false;
  ReadPlayer();
  const double now = Time::time();
  if ((aim_ ? aim_->reloading : reloading) || !ReloadAllowed(now)) return false;
  sprintReloadState_ = true;
  StartRoutine("Reload", Reload());
  return true;
}

// A weapon without a ready animator counts as settled, so a missing animation can't block the
// click or the mode switch.
bool WeaponBehavior::AnimationSettled() const {
  return !animator_ || !animator_->isInitialized() || animator_->currentStateProgress() > 0.65f;
}

void WeaponBehavior::DryFireClick(double now) {
  (void)now;
  if (!ps_.fireHold) {
    cantFireState_ = true;
    waterFireState_ = false;
    const double clock = Time::unscaledTime();
    if (clock - oldTimeChecked_ > 2) {
      oldTime_ = Time::audioTime();
      oldTimeChecked_ = clock;
    }
    return;
  }
  if (cantFireState_ && canShoot && bulletsLeft <= 0 && doReload && ammo < 1 && !meleeIfNoAmmo && AnimationSettled()) {
    PlaySound(otherfx_, noammoSnd);
    shooting = false;
    cantFireState_ = false;
    engine::trace::Emit(kinds::WeaponDryFire, {{"weapon", gameObject().name}});
  }
}

// Semi-automatic wins over burst, so burstFire can stay set underneath and come back when semi is
// switched off.
const char* WeaponBehavior::modeName() const { return semiAuto ? "semi" : burstFire ? "burst" : "auto"; }

void WeaponBehavior::FireModeSwitch() {
  if (!ps_.fireModePress) {
    fireModeState_ = true;
    return;
  }
  if (!fireModeState_ || !canShoot || reloading || !AnimationSettled()) return;
  burstState_ = false;
  burstShotsFired_ = 0;
  doReleaseFire_ = false;
  if (!fireModeSelectable) return;
  const char* from = modeName();
  if (!semiAuto) {
    if (burstAndAuto && burstFire) burstFire = false;
    else semiAuto = true;
    muzzleFlashReduction_ = projectileCount > 1 ? 2.0f : 3.5f;
  } else {
    semiAuto = false;
    if (burstAndAuto) burstFire = true;
    muzzleFlashReduction_ = projectileCount > 1 ? 2.0f : 6.5f;
  }
  fireModeState_ = false;
  PlaySound(otherfx_, noammoSnd);
  engine::trace::Emit(kinds::WeaponMode, {{"weapon", gameObject().name}, {"mode", modeName()}, {"from", from}});
}

}  // namespace game
