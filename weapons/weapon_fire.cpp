// WeaponBehavior: the shot gate, the shot clock and the shot itself, with
// the spread of a pellet and the kick of a shot.
#include <cmath>
#include <cstdio>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/math/mathf.h"
#include "player/fps_rigid_body_walker.h"
#include "player/smooth_mouse_look.h"
#include "weapons/trace_kinds.h"
#include "weapons/weapon_behavior.h"

namespace game {

using engine::Random;
using engine::Time;
using engine::Vector3;

bool WeaponBehavior::ShotGateOpen(double now) {
  if (!meleeActive) {
    const bool loaded = doReload ? bulletsLeft >= 1 : ammo >= 1;
    if (!loaded || (semiAuto && semiState_)) return false;
  }
  if (ps_.thirdPerson && (ps_.rotating || disableFiring)) return false;
  if (ps_.holdingBreath && !meleeActive && (!fireableUnderwater || ps_.lowerGunForSwim)) {
    if (cantFireState_) {
      PlaySound(otherfx_, noammoSnd);
      cantFireState_ = false;
      waterFireState_ = true;
    }
    return false;
  }
  const bool skipsReloadCheck = meleeActive || (!doReload && ammo > 0);
  if (!skipsReloadCheck) {
    if (!shellByShell()) {
      if (reloading) return false;
    } else {
      if (bulletsLeft < 1) return false;
      if (reloading && !(bulletsLeft >= 2 * bulletsToReload && ShellDue(now))) return false;
    }
  }
  const bool pending = doReleaseFire_ || meleeActive;
  if (!((canShoot && !ps_.switching) || pending)) return false;
  if (!ps_.thirdPerson && !pending && !(now - recoveryTime > recoveryTimeAmt)) return false;
  return now - startTime_ > readyTimeAmt;
}

void WeaponBehavior::Fire() {
  const double now = Time::time();
  if (!ShotGateOpen(now)) return;

  // The shot clock: the audio clock where it runs, else game time (and
  // always game time for slow weapons).
  const double audioNow = Time::audioTime();
  if (audioNow == oldTime_ || fireRate >= 0.3f) {
    time_ = now;
    if (!audioDisabled_) {
      lastFireTime_ = nextFireTime_ = 0;
      audioDisabled_ = true;
    }
  } else {
    time_ = audioNow;
    audioDisabled_ = false;
  }
  // Fire is called every frame the trigger is held; a gap means it was let go.
  const uint64_t frame = Time::frameCount();
  const bool heldOn = clockFrame_ + 1 == frame || clockFrame_ == frame;
  clockFrame_ = frame;
  if (lastFireTime_ + 0.8 * fireRate > time_) return;
  // After an idle trigger the next shot goes at once; while the trigger is
  // held the shots keep their cadence unless the frames fall a whole period
  // behind it.
  if ((!heldOn && lastFireTime_ + firingPauseMinimumTime_ < time_) || nextFireTime_ + fireRate < time_) nextFireTime_ = time_;

  const float ts = Time::timeScale();
  if (!(nextFireTime_ - schedulingTime <= time_ && (ts >= 1 || now - shootStartTime >= fireRate))) return;

  firePitch_ = Random::Range(0.96f, 1.0f);
  if (!meleeActive) {
    if (ts == 1) PlayerAltAutoFireSources(nextFireTime_);
    else PlaySound(firefx_, fireSnd, fireVol);
    silentShots = initialSilentShots_;
  } else {
    PlaySound(firefx_, meleeSnd, fireVol);
    silentShots = true;
  }
  silent = silentShots;
  shotClock_ = nextFireTime_;
  lastFireTime_ = nextFireTime_;
  nextFireTime_ += fireRate;
  if (shellByShell()) {
    bulletsReloaded = 0;
    reloadStartTime_ = reloadEndTime_ = reloadLastStartTime = -16;
  }
  StopRoutine("FireOneShot");
  StopReload();
  SetReloading(false);
  DropOtherClip();
  StartRoutine("FireOneShot", FireOneShot());
  if (isGun() && !meleeActive) {
    ++bulletsJustFired_;
    MuzzFlash();
    if (spawnShell) {
      StopRoutine("SpawnShell");
      StartRoutine("SpawnShell", SpawnShell());
    }
  }
  if (!ps_.holdingObject) {
    shootStartTime = static_cast<float>(now);
    lastShotTime_ = now;
    shooting = true;
    doReleaseFire_ = false;
  }
}

void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
  engine::AudioSource* s = curAutofireAsource_ ? autoFire1_ : autoFire2_;
  if (!s) s = firefx_;
  curAutofireAsource_ = !curAutofireAsource_;
  if (!s || !fireSnd) return;
  s->clip = fireSnd;
  s->volume = fireVol;
  s->PlayScheduled(playTime);
}

engine::Routine WeaponBehavior::FireOneShot() {
  const bool offhand = meleeActive;
  const int seen = bulletsJustFired_;
  if (offhand && ps_.sprintActive) co_await engine::Wait(0.15f);
  hitCount = 0;
  shotHitCount_ = 0;
  if (!offhand && meleeSwingDelay == 0) {
    if (useWeaponKick) {
      WeaponKick();
      Trigger(weaponAnimator_, "Fire");
    }
    if (doReload) --bulletsLeft;
    else --ammo;
    if (burstState_) ++burstShotsFired_;
    Trigger(PlayerModelAnim.get(), "Fire");
    if (tpUseShotgunAnims) Trigger(tpShotgunAnim.get(), "Pump");
    Trigger(tpPistolAnim.get(), "Fire");
  } else {
    // Swings alternate; the off-hand attack and a left swing share the camera move.
    const bool left = offhand || (!swingSide_ && !ps_.canBackstab);
    if (left) {
      if (cameraAnimator_) cameraAnimator_->speed = 1.6f;
      Trigger(cameraAnimator_, "CamMeleeSwingLeft");
      if (!offhand) {
        Trigger(weaponAnimator_, "MeleeSwingLeft");
        Trigger(PlayerModelAnim.get(), "SwingLeft");
        swingSide_ = true;
      } else {
        Trigger(weaponAnimator_, "Melee");
        Trigger(PlayerModelAnim.get(), "OffhandMelee");
      }
    } else {
      if (cameraAnimator_) cameraAnimator_->speed = 1.7f;
      Trigger(cameraAnimator_, "CamMeleeSwingRight");
      Trigger(weaponAnimator_, "MeleeSwingRight");
      Trigger(PlayerModelAnim.get(), "SwingRight");
      swingSide_ = false;
    }
    const float wait = offhand ? offhandMeleeDelay : ps_.thirdPerson ? tpMeleeSwingDelay : meleeSwingDelay;
    co_await engine::Wait(wait);
  }
  const bool melee = offhand || meleeSwingDelay != 0;
  for (int i = 0; i < projectileCount; ++i) {
    direction_ = SprayDirection();
    if (melee) CastMelee(direction_, offhand);
    else if (projectilePoolIndex == 0) CastGun(direction_);
    else LaunchProjectile(direction_);
  }
  TraceShot(melee, seen);
}

Vector3 WeaponBehavior::SprayDirection() {
  const bool selectableSemi = fireModeSelectable && semiAuto;
  float s = selectableSemi ? shotSpread * 0.5f : shotSpread;
  if (ps_.zoomed && meleeSwingDelay == 0) s = selectableSemi ? shotSpread / 5 : shotSpread / 3;
  if (ps_.crouched) s *= 0.75f;
  shotSpreadAmt_ = s;
  float g = 1;
  if (useRecoilIncrease) {
    g = bulletsJustFired_ > shotsBeforeRecoil
            ? std::pow(float(bulletsJustFired_ + 1 - shotsBeforeRecoil), 1.2f / aimDirRecoilIncrease)
            : 1.2f;
  }
  spreadUsed_ = g * s;
  const float u = Random::Value(), v = Random::Value();
  const Vector3 local(g * s * (1 - 2 * u), g * s * (1 - 2 * v), 1);
  const engine::Transform& frame = ps_.thirdPerson && camera_ ? *camera_ : transform();
  return frame.TransformDirection(local);
}

void WeaponBehavior::WeaponKick() {
  if (ps_.thirdPerson || !camera_) return;
  const bool gun = meleeSwingDelay == 0;
  if ((ps_.zoomed || ps_.prone) && gun) {
    kickUpAmt = kickUp;
    kickSideAmt = kickSide;
    kickRollAmt = kickRoll;
  } else {
    kickRollAmt = 0.5f * kickRoll;
    const bool crouchMove = ps_.crouched && (walker_->inputX != 0 || walker_->inputY != 0);
    const float f = crouchMove ? 2.75f : 1.75f;
    kickUpAmt = kickUp * f;
    kickSideAmt = kickSide * f;
  }
  const float side = Random::Range(-2 * kickSideAmt, 2 * kickSideAmt);
  const float up = Random::Range(1.5f * kickUpAmt, 2 * kickUpAmt);
  if (!ps_.dzAiming) {
    const float r = Random::Value() > 0.5f ? Random::Range(0.5f * kickRollAmt, kickRollAmt)
                                           : Random::Range(-kickRollAmt, -0.5f * kickRollAmt);
    randZkick = engine::Clamp(1.5f * r, -kickRollAmt, kickRollAmt);
  }
  kickRotation_ = engine::Euler(camera_->localEulerAngles() - Vector3(up, side, 0));
  camera_->SetLocalRotation(engine::Slerp(camera_->localRotation(), kickRotation_, 0.1f));

  if (!useViewClimb || ps_.dzAiming || !look_) return;
  if (!useRecoilIncrease) {
    if (viewClimbUp > 0) look_->recoilY += up * 0.125f * viewClimbUp;
    if (viewClimbSide > 0 || viewClimbRight > 0) look_->recoilX += viewClimbRight + side * 0.25f * viewClimbSide;
  } else {
    const float f = bulletsJustFired_ > shotsBeforeRecoil && !ps_.prone
                        ? std::pow(float(bulletsJustFired_ + 1 - shotsBeforeRecoil), 1.2f / viewKickIncrease)
                        : ps_.prone ? 0.5f : 1.2f;
    look_->recoilY += (f / 6) * up * 0.125f * viewClimbUp;
    look_->recoilX += f * 0.5f * (viewClimbRight + side * 0.25f * viewClimbSide);
  }
}

void WeaponBehavior::NoteHit(int layer, float dealt) {
  // Hits beyond the array are still counted, so the traced total can exceed the hits listed.
  if (shotHitCount_ < kTracedHits) shotHits_[shotHitCount_] = {layer, dealt};
  ++shotHitCount_;
}

void WeaponBehavior::TraceShot(bool melee, int seenJustFired) {
  ++shotIndex_;
  if (!engine::trace::On()) return;
  // "layer:damage" of each hit, in a fixed buffer.
  size_t n = 0;
  const int listed = shotHitCount_ < kTracedHits ? shotHitCount_ : kTracedHits;
  for (int i = 0; i < listed; ++i) {
    const int w = std::snprintf(hitText_.data() + n, hitText_.size() - n, "%s%d:%g", i ? " " : "",
                                shotHits_[i].layer, double(shotHits_[i].damage));
    if (w < 0 || size_t(w) >= hitText_.size() - n) break;
    n += size_t(w);
  }
  hitText_[n] = '\0';
  engine::trace::Emit(kinds::WeaponShot,
                      {{"weapon", gameObject().name}, {"shot", shotIndex_}, {"just_fired", seenJustFired},
                       {"pellets", projectileCount}, {"spread", spreadUsed_}, {"melee", melee},
                       {"clock", audioDisabled_ ? "game" : "audio"}, {"at", shotClock_},
                       {"left", doReload ? bulletsLeft : ammo}, {"hits", shotHitCount_},
                       {"hit_list", std::string_view(hitText_.data(), n)}});
}

}  // namespace game
