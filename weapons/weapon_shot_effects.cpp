// WeaponBehavior: what a shot shows besides its hits: the muzzle flash and
// its light, the smoke puff and the barrel smoke of sustained fire, tracers,
// shell casings, and projectiles launched from the pool.
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/effects/particle_system.h"
#include "engine/math/mathf.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "weapons/arrow_object.h"
#include "weapons/grenade_object.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/player_weapons.h"
#include "weapons/shell_ejection.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_effects.h"

namespace game {

using engine::Random;
using engine::Vector3;

// An explicit shotOrigin wins over a point set back from the muzzle flash. With neither, origin
// keeps its earlier value.
void WeaponBehavior::ComputeOrigin() {
  if (shotOrigin) origin = shotOrigin->position();
  else if (muzzleFlash) {
    const engine::Transform& m = muzzleFlash->transform();
    origin = m.position() - m.forward() * shotOriginDist;
  }
}

void WeaponBehavior::MuzzFlash() {
  if (!muzzleFlash || !camera_) return;
  if (ps_.holdingBreath) return;
  if (muzzleLight_ && !ps_.thirdPerson) {
    muzzleLight_->SetEnabled(true);
    muzzleLight_->intensity = 8;
  }
  if (useMuzzleSmoke && muzzleSmokeParticles) {
    engine::ParticleSystem& smoke = *muzzleSmokeParticles;
    smoke.tint = engine::Color{muzzleSmokeColor.r, muzzleSmokeColor.g, muzzleSmokeColor.b, muzzleSmokeAlpha};
    Vector3 at;
    if (ps_.thirdPerson) at = thirdPersonSmokePos ? thirdPersonSmokePos->position() : origin;
    else if (ps_.zoomed)
      at = camera_->position() + camera_->forward() * smokeForward + weaponLookDirection * muzzleSmokeOffset.z;
    else
      at = camera_->position() + camera_->right() * muzzleSmokeOffset.x + camera_->up() * muzzleSmokeOffset.y +
           camera_->forward() * smokeForward + weaponLookDirection * muzzleSmokeOffset.z;
    smoke.transform().SetPosition(at);
    smoke.Burst();
  }
  if (useBarrelSmoke && barrelSmokeParticles && bulletsJustFired_ >= barrelSmokeShots && !barrelSmokeActive_) {
    barrelSmokeActive_ = true;
    StartRoutine("BarrelSmoke", BarrelSmoke());
  }
  if (muzzleRenderer_) {
    muzzleFlashColor_ = walker_->belowWater && weapons_ ? weapons_->waterMuzzleFlashColor : engine::Color::White();
    flashAlpha_ = Random::Range(0.4f, 0.5f);
    engine::Color c = muzzleFlashColor_;
    c.a = flashAlpha_;
    muzzleRenderer_->material.SetColor("_TintColor", c);
    muzzleRenderer_->SetEnabled(true);
    muzzleRenderer_->transform().SetLocalRotation(
        muzzleRenderer_->transform().localRotation() * engine::AngleAxis(Random::Range(0.0f, 359.9f), {0, 0, 1}));
  }
}

engine::Routine WeaponBehavior::BarrelSmoke() {
  co_await engine::Wait(0.45f);
  const double until = engine::Time::time() + barrelSmokeDuration;
  while (engine::Time::time() < until) {
    const bool busy = meleeActive || ps_.sprintActive || ps_.offhandThrow || fireHoldMult > 0;
    if (!busy && barrelSmokeParticles && camera_) {
      engine::ParticleSystem& smoke = *barrelSmokeParticles;
      smoke.transform().SetPosition(camera_->position() + camera_->right() * barrelSmokeOffset.x +
                                    camera_->up() * barrelSmokeOffset.y +
                                    weaponLookDirection * (smokeForward + barrelSmokeOffset.z));
      smoke.Emit(1);
    }
    co_await engine::NextFrame();
  }
  barrelSmokeActive_ = false;
}

void WeaponBehavior::EmitTracers(const Vector3& d) {
  if (!effects_ || !camera_) return;
  if (!ps_.thirdPerson) {
    const Vector3 at = camera_->position() + camera_->right() * tracerOffset.x + camera_->up() * tracerOffset.y +
                       camera_->forward() * smokeForward + weaponLookDirection * tracerOffset.z;
    effects_->BulletTracers(d, at, tracerDist, tracerSwimDist, true);
  } else {
    const Vector3 at = thirdPersonSmokePos ? thirdPersonSmokePos->position() : origin;
    effects_->BulletTracers(lookDirection_ + d, at, tracerDistTp, 0, true);
  }
}

engine::Routine WeaponBehavior::SpawnShell() {
  if (shellEjectDelay > 0) co_await engine::Wait(shellEjectDelay);
  if (!pool_ || !pool_->HasEntry(shellRBPoolIndex)) co_return;
  engine::Transform* eject = shellEjectPosition.get();
  if (ps_.thirdPerson) eject = shellEjectPositionTP.get();
  else if (shellEjectPositionZoom && ps_.zoomed && !ps_.dzAiming) eject = shellEjectPositionZoom.get();
  if (!eject) co_return;
  engine::GameObject* shell = pool_->SpawnPooledObj(shellRBPoolIndex, eject->position(), eject->rotation());
  if (!shell) co_return;
  shell->transform().SetParent(eject->parent());
  Vector3 scale = shellScale;
  if (ps_.thirdPerson) scale *= shellScale.x <= 3 ? 1.5f : 0.65f;
  shell->transform().SetLocalScale(scale);
  const float u = Random::Value(), v = Random::Value(), w = Random::Value();
  const Vector3 local(shellSide * (0.7f + 0.4f * u), shellUp * (0.6f + 0.5f * v), shellForward * (0.4f + 0.2f * w));
  const engine::Transform& frame = ps_.thirdPerson ? *eject : transform();
  // The casing starts from rest (its spin set), then gets its push: the other
  // way round the reset would take the push away again.
  if (auto* casing = shell->GetComponent<ShellEjection>()) {
    casing->FPSPlayerComponent = player_;
    casing->PlayerWeaponsComponent = weapons_;
    casing->WeaponBehaviorComponent = this;
    casing->shellPoolIndex = shellRBPoolIndex;
    casing->shellRotateUp = shellRotateUp;
    casing->shellRotateSide = shellRotateSide;
    casing->shellDuration = int(shellDuration);
    casing->InitializeShell();
  }
  if (auto* body = shell->GetComponent<engine::Rigidbody>())
    body->AddForce(frame.TransformDirection(local) * shellForce, engine::ForceMode::Impulse);
}

void WeaponBehavior::LaunchProjectile(const Vector3& dir) {
  if (!pool_ || !camera_) return;
  const float forward = ps_.dzAiming ? 0.5f : projSpawnForward;
  engine::GameObject* proj = pool_->SpawnPooledObj(projectilePoolIndex, camera_->position() + camera_->forward() * forward,
                                                   camera_->rotation());
  if (!proj) return;
  auto* capsule = playerObj_->GetComponent<engine::CapsuleCollider>();
  if (auto* c = proj->GetComponent<engine::Collider>(); c && capsule) engine::Physics::IgnoreCollision(*c, *capsule);
  if (auto* arrow = proj->GetComponent<ArrowObject>()) {
    arrow->InitializeProjectile();
    arrow->damageAddAmt = arrow->damageAdd * fireHoldMult;
    arrow->velFactor = fireHoldMult;
    arrow->objectPoolIndex = projectilePoolIndex;
    const engine::Camera* cam = camera_->gameObject().GetComponent<engine::Camera>();
    const bool nearClip = cam && cam->nearClipPlane < 0.1f;
    arrow->visibleDelay = (nearClip || ps_.thirdPerson) && !ps_.dzAiming ? 0.2f : 0;
  }
  projectileForceAmt_ = pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
  launchedHoldMult_ = fireHoldMult;
  if (auto* body = proj->GetComponent<engine::Rigidbody>()) {
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    const Vector3 push = ps_.thirdPerson ? camera_->forward() : dir;
    body->AddForce(push * projectileForceAmt_, engine::ForceMode::Impulse);
    if (projRotUp > 0 || projRotSide > 0) {
      body->maxAngularVelocity = 10;
      body->AddRelativeTorque({Random::Range(projRotUp, 1.5f * projRotUp), Random::Range(projRotSide, 1.5f * projRotSide), 0},
                              engine::ForceMode::Impulse);
    }
  }
  if (auto* grenade = proj->GetComponent<GrenadeObject>()) grenade->Thrown(fuseTime * (1 - fireHoldMult) + 0.2f);
  fireHoldTimer_ = fireHoldMult = 0;
}

}  // namespace game
