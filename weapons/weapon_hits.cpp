// WeaponBehavior: the casts of a shot or swing and what a hit does: the push
// given to physics bodies, the damage handed over by the hit object's layer,
// and the surface effects.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "framework/damage.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_effects.h"

namespace game {

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {

// Below a water surface the ray goes on from just past the hit point.
constexpr float kWaterStep = 0.01f;

// Shots pass through trigger volumes (a mine's sphere, a ladder).
bool Ray(const Vector3& from, const Vector3& dir, float length, int mask, RaycastHit& hit) {
  return Physics::Raycast(from, engine::SafeNormalize(dir), hit, length, mask, engine::QueryTriggerInteraction::Ignore);
}

// A shot or swing: an NPC's root and then its part, each while its AI is on;
// a breakable; on level objects a falling object and then the first of a
// breakable, an explosive or a mine.
constexpr LayerRule kWeaponHitLayers[] = {
    {layers::kNpc, Each({DamageRole::NpcRoot, DamageRole::NpcPart})},
    {layers::kBreakables, Each({DamageRole::Breakable})},
    {layers::kLevelObjects, Each({DamageRole::FallingObject}),
     First({DamageRole::Breakable, DamageRole::Explosive, DamageRole::Mine})},
};
constexpr DeliveryRules kWeaponHitRules{kWeaponHitLayers};

}  // namespace

bool WeaponBehavior::CastWithWater(const Vector3& from, const Vector3& dir) {
  RaycastHit hit;
  if (!Ray(from, dir, range, bulletMask, hit)) return false;
  const Vector3 d = engine::SafeNormalize(dir);
  HitObject(hit, d, false);
  if (hit.collider && hit.collider->gameObject().CompareTag("Water")) {
    RaycastHit below;
    if (Ray(hit.point + d * kWaterStep, d, range, liquidMask_, below)) HitObject(below, d, true);
  }
  return true;
}

void WeaponBehavior::CastGun(const Vector3& dir) {
  const Vector3 camPos = camera_->position();
  const Vector3 camFwd = camera_->forward();
  // Where the third-person view aims: from the shoulder to what the camera looks at.
  const Vector3 shoulder = playerObj_->transform().position() + playerObj_->transform().up() * 0.8f;
  {
    RaycastHit aim;
    const Vector3 start = camPos + camFwd * glm::distance(shoulder, camPos);
    const Vector3 aimPoint = Ray(start, camFwd + dir, range, bulletMask, aim) ? aim.point : camPos + (camFwd + dir) * 20.0f;
    lookDirection_ = engine::SafeNormalize(aimPoint - shoulder);
  }
  if (!ps_.thirdPerson) {
    if (!(ps_.dzAiming && CastWithWater(camPos, weaponLookDirection + dir))) CastWithWater(camPos, dir);
  } else {
    RaycastHit hit;
    if (Ray(shoulder, lookDirection_, range, bulletMask, hit)) {
      if (hit.distance < 1.5f) {
        CastWithWater(shoulder, lookDirection_);
      } else {
        const float back = 0.9f * glm::distance(playerObj_->transform().position(), camPos);
        CastWithWater(camPos + camFwd * back, camFwd + dir);
      }
    }
  }
  if (useTracers) EmitTracers(dir);
}

void WeaponBehavior::CastMelee(const Vector3& dir, bool offhand) {
  rangeAmt_ = offhand ? offhandMeleeRange : range;
  const Vector3 camPos = camera_->position();
  float radius = 0.15f;
  if (auto* capsule = playerObj_->GetComponent<engine::CapsuleCollider>()) radius = 0.3f * capsule->radius;
  const float reachMod = rangeAmt_ * ps_.playerHeightMod * 0.5f;
  Vector3 d;
  float sweep, ray;
  if (!ps_.thirdPerson) {
    d = engine::SafeNormalize(weaponLookDirection + dir);
    sweep = rangeAmt_ + reachMod;
    ray = rangeAmt_;
  } else {
    d = camera_->forward();
    sweep = ray = rangeAmt_ + ps_.zoomDistance + reachMod;
  }
  RaycastHit hit;
  if (Physics::SphereCast(camPos, radius, d, hit, sweep, bulletMask) || Physics::Raycast(camPos, d, hit, ray, bulletMask))
    HitObject(hit, d, false);
}

void WeaponBehavior::HitObject(const RaycastHit& hit, const Vector3& directionArg, bool isSecondCast) {
  if (!hit.collider) return;
  engine::GameObject& obj = hit.collider->gameObject();
  if (engine::Rigidbody* body = hit.collider->attachedRigidbody(); body && body->useGravity)
    body->AddForceAtPosition(directionArg * (float(force) / (engine::Time::fixedDeltaTime() * 100)), hit.point);

  damageAmt_ = meleeActive ? offhandMeleeDamage : float(damage);
  const bool melee = meleeSwingDelay != 0 || meleeActive;
  DamageHit dh;
  dh.damage = damageAmt_;
  dh.point = hit.point;
  dh.attackDir = directionArg;
  dh.attackerPos = camera_->position();
  dh.attacker = &transform();
  dh.how = melee ? HitKind::Melee : HitKind::Shot;
  dh.isPlayer = true;
  const Delivered d = DeliverHit(dh, obj, kWeaponHitRules);
  if (d.marked && player_) player_->UpdateHitTime();
  const float dealt = d.taken > 0 ? damageAmt_ : 0;
  NoteHit(obj.layer(), dealt);
  if (isSecondCast) return;

  if (obj.CompareTag("Flesh")) {
    if (++hitCount <= 3 && effects_) {
      effects_->ImpactEffects(hit.collider, hit.point - camera_->forward() * 0.2f, false, melee, hit.normal);
    }
  } else if (effects_) {
    effects_->ImpactEffects(hit.collider, hit.point, false, melee, hit.normal);
    if (!hit.collider->isTrigger) effects_->BulletMarks(hit, melee);
  }
}

}  // namespace game
