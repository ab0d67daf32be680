// WeaponBehavior: the off-hand melee attack any weapon can make, and the
// charge-and-release cycle of bows and thrown grenades.
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "weapons/player_weapons.h"
#include "weapons/trace_kinds.h"
#include "weapons/weapon_behavior.h"

namespace game {

void WeaponBehavior::OffhandMelee(double now) {
  if (!offhandMeleeAttack) return;
  if (ps_.holdingObject || ps_.hideWeapon || (ps_.thirdPerson && ps_.rotating)) return;
  if (!(ps_.lookPitch > -70 || allowDownwardMelee)) return;
  if (meleeActive) {
    if (now - lastMeleeTime_ > meleeAttackTime) meleeActive = false;
    return;
  }
  const bool emptyGun = meleeIfNoAmmo && isGun() && ammo == 0 && bulletsLeft == 0;
  const bool asked = ps_.meleePress || (emptyGun && ps_.firePress);
  if (!asked || now - shootStartTime <= fireRate || now - lastMeleeTime_ <= meleeAttackTime || ps_.offhandThrow ||
      fireHoldMult != 0 || now <= startTime_ + readyTimeAmt || (ps_.prone && ps_.moving) || burstState_)
    return;
  meleeActive = true;
  lastMeleeTime_ = static_cast<float>(now);
  lastFireTime_ = nextFireTime_ = 0;
  StopReload();
  SetReloading(false);
  DropOtherClip();
  engine::trace::Emit(kinds::WeaponMelee, {{"weapon", gameObject().name}, {"pitch", ps_.lookPitch}});
  Fire();
}

void WeaponBehavior::ChargeAndRelease(double now, float dt) {
  if (!fireOnRelease) return;
  if (ammo <= 0 || meleeActive || ps_.rotating || ps_.displayingGrenade || ps_.holdingObject || ps_.hideWeapon ||
      hideAnimState_)
    return;
  const bool offhandGrenade = ps_.grenadeWeapon && ps_.pullGrenade;
  const bool charging = (ps_.fireHold && !ps_.offhandThrow) || offhandGrenade;
  if (charging && now - shootStartTime > fireRate && now > releaseTimer_ + releaseTime) {
    if (fireHoldTimer_ < maxHoldTime) fireHoldTimer_ += dt;
    fireHoldMult = std::min(1.0f, fireHoldTimer_ / maxHoldTime);
    if (!pullAnimState_ && !releaseAnimState_) {
      Trigger(weaponAnimator_, "Pull");
      if (tpWeaponAnimType == 6) {
        Trigger(PlayerModelAnim.get(), "BowPull");
        if (!ps_.prone) Trigger(tpBowAnim.get(), "BowPull");
      }
      if (doCamPullAnim1 && cameraAnimator_) {
        cameraAnimator_->speed = CamPullAnim1speed;
        Trigger(cameraAnimator_, "CamMeleeSwingRight");
      }
      if (doCamPullAnim2 && cameraAnimator_) {
        cameraAnimator_->speed = CamPullAnim2speed;
        Trigger(cameraAnimator_, "CamSwitch");
      }
      PlaySound(otherfx_, pullSnd);
      pullTimer_ = static_cast<float>(now);
      pullAnimState_ = releaseAnimState_ = true;
      fireOnReleaseState_ = true;
    }
    if (offhandGrenade && !ps_.grenadeHold && inventory_) inventory_->pullGrenadeState = false;
    return;
  }
  if (fireOnReleaseState_ && now - pullTimer_ > pullTime && now > startTime_ + readyTimeAmt) {
    pullAnimState_ = false;
    releaseTimer_ = static_cast<float>(now);
    if (!reloading) {
      Trigger(weaponAnimator_, "Fire");
      if (tpWeaponAnimType == 7) Trigger(PlayerModelAnim.get(), "Throw");
      Trigger(tpBowAnim.get(), "Release");
      if (doCamReleaseAnim1 && cameraAnimator_) {
        cameraAnimator_->speed = CamReleaseAnim1speed;
        Trigger(cameraAnimator_, "CamMeleeSwingRight");
      }
      if (doCamReleaseAnim2 && cameraAnimator_) {
        cameraAnimator_->speed = CamReleaseAnim2speed;
        Trigger(cameraAnimator_, "CamSwitch");
      }
    }
    fireOnReleaseState_ = false;
    engine::trace::Emit(kinds::WeaponRelease,
                        {{"weapon", gameObject().name}, {"hold", fireHoldTimer_}, {"hold_mult", fireHoldMult}});
  }
  if (!fireOnReleaseState_ && now - releaseTimer_ > releaseTime) {
    if (releaseAnimState_) {
      if (!reloading) {
        doReleaseFire_ = true;
        if (otherfx_) otherfx_->Stop();
      }
      if (ps_.offhandThrow && ps_.grenadeWeapon && weapons_) weapons_->grenadeThrownState = true;
    }
    releaseAnimState_ = false;
  }
}

void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
  pullAnimState_ = releaseAnimState_ = fireOnReleaseState_ = false;
  fireHoldTimer_ = fireHoldMult = 0;
  if (otherfx_) otherfx_->Stop();
  if (neutralAnim && weaponNumber != 0) Trigger(weaponAnimator_, "Neutral");
}

}  // namespace game
