#include "world/explosive_object.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_types.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/weapon_effects.h"
#include "weapons/free_pooled_objects.h"
#include "world/trace_kinds.h"

namespace game {

namespace {
// The player's body; an NPC once (its root, above whichever part is in the
// clear); a level object (the default layer and the breakables' layer) the
// first of a breakable, a falling object, an explosive or a mine.
constexpr RoleStep kLevelObjectRoles =
    First({DamageRole::Breakable, DamageRole::FallingObject, DamageRole::Explosive, DamageRole::Mine});
constexpr LayerRule kExplosiveLayers[] = {
    {layers::kLevelObjects, kLevelObjectRoles},
    {layers::kBreakables, kLevelObjectRoles},
    {layers::kPlayer, Each({DamageRole::Player})},
    {layers::kNpc, RootAbove({DamageRole::NpcRoot})},
};
constexpr double kCleanUpPoll = 0.2;  // seconds between looks at the sound
}  // namespace

void ExplosiveObject::Reflect(engine::TypeBuilder<ExplosiveObject>& t) {
  ZORN_FIELD(t, WeaponEffectsComponent);
  ZORN_FIELD(t, hitPoints);
  ZORN_FIELD(t, explosionDamage);
  ZORN_FIELD(t, damageDelay);
  ZORN_FIELD(t, blastForce);
  ZORN_FIELD(t, radius);
  ZORN_FIELD(t, blastMask);
  ZORN_FIELD(t, objectPoolIndex);
  t.message("ApplyDamage", &ExplosiveObject::ApplyDamage).message("Detonate", &ExplosiveObject::Detonate);
}

void ExplosiveObject::Awake() {
  initialHitPoints = hitPoints;
  if (!aSource) aSource = GetComponent<engine::AudioSource>();
  meshes_.Collect(gameObject());
}

// A pooled copy handed out again before its clean-up came (the pool takes
// the oldest when all are out) starts over whole.
void ExplosiveObject::OnEnable() {
  if (objectPoolIndex != 0 && phase_ != Phase::Intact) ResetExplosiveObject();
}

void ExplosiveObject::Start() {
  if (!WeaponEffectsComponent) WeaponEffectsComponent = WeaponEffects::instance();
}

void ExplosiveObject::ReceiveDamage(const DamageHit& hit) {
  Take(hit.damage, hit.how == HitKind::Shot || hit.how == HitKind::Arrow ? "shot" : "damage");
}

void ExplosiveObject::ApplyDamage(float damage) { Take(damage, "damage"); }

void ExplosiveObject::Detonate() { Take(std::max(hitPoints, 0.0f) + 1, "fuse"); }

void ExplosiveObject::Take(float damage, const char* cause) {
  hitPoints -= damage;
  if (hitPoints > 0 || detonated) return;
  detonated = true;
  cause_ = cause;
  phase_ = Phase::SetOff;
  blastAt_ = engine::Time::time() + damageDelay;
}

void ExplosiveObject::Update() {
  const double now = engine::Time::time();
  if (phase_ == Phase::SetOff && now >= blastAt_) Explode();
  else if (phase_ == Phase::Exploded && now >= nextPoll_) CleanUp();
}

void ExplosiveObject::Explode() {
  phase_ = Phase::Exploded;
  nextPoll_ = engine::Time::time() + kCleanUpPoll;
  const engine::Vector3 at = transform().position();
  TraceExplosion(gameObject(), at, cause_, objectPoolIndex != 0);
  if (WeaponEffects* fx = WeaponEffectsComponent.get()) fx->ExplosionEffect(at);
  meshes_.Show(false);
  if (engine::AudioSource* a = aSource.get()) {
    a->pitch = ScaledPitch(0.75f);
    a->Play();
  }
  audioPlayed = true;

  BlastReach reach;
  reach.reach = radius;
  reach.collectMask = blastMask;
  reach.damage = explosionDamage;
  reach.falloffRadius = radius;
  reach.rayLength = 2 * radius;
  reach.rayMask = engine::kAllLayers;
  reach.force = blastForce;
  reach.forceRadius = radius;
  reach.layers = kExplosiveLayers;
  sweep_.Run(gameObject(), at, reach);
}

void ExplosiveObject::CleanUp() {
  nextPoll_ = engine::Time::time() + kCleanUpPoll;
  const engine::AudioSource* a = aSource.get();
  if (!audioPlayed || (a && a->isPlaying())) return;
  if (objectPoolIndex == 0) {
    engine::trace::Emit(kinds::Cleanup, {{"object", gameObject().name}, {"op", "removed"}});
    FreePooledObjects(gameObject());
    phase_ = Phase::Intact;  // nothing more to do while it goes
    world().Destroy(&gameObject());
    return;
  }
  engine::trace::Emit(kinds::Cleanup, {{"object", gameObject().name}, {"op", "recycled"}});
  ResetExplosiveObject();
  if (KivObjectPool* pool = KivObjectPool::instance()) pool->RecyclePooledObj(objectPoolIndex, &gameObject());
  else gameObject().SetActive(false);
}

void ExplosiveObject::ResetExplosiveObject() {
  detonated = false;
  audioPlayed = false;
  hitPoints = initialHitPoints;
  phase_ = Phase::Intact;
  meshes_.Show(true);
}

}  // namespace game
