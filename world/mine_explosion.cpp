#include "world/mine_explosion.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "weapons/weapon_effects.h"
#include "weapons/free_pooled_objects.h"
#include "world/trace_kinds.h"

namespace game {

namespace {
// An NPC once (its root, above whichever part is in the clear); the player's
// body; a level object (the default layer and the breakables' layer) the
// first of a breakable, an explosive, a mine or a falling object.
constexpr RoleStep kMineLevelObjectRoles =
    First({DamageRole::Breakable, DamageRole::Explosive, DamageRole::Mine, DamageRole::FallingObject});
constexpr LayerRule kMineLayers[] = {
    {layers::kNpc, RootAbove({DamageRole::NpcRoot})},
    {layers::kPlayer, Each({DamageRole::Player})},
    {layers::kLevelObjects, kMineLevelObjectRoles},
    {layers::kBreakables, kMineLevelObjectRoles},
};
constexpr double kRemovalPoll = 0.5;  // seconds between looks at the sound of a mine set off by damage
constexpr float kGroundProbe = 2;     // how far below the mine the ground is looked for
constexpr float kReachScale = 1.5f;   // the blast reaches this many times the trigger's radius
}  // namespace

void MineExplosion::Reflect(engine::TypeBuilder<MineExplosion>& t) {
  ZORN_FIELD(t, WeaponEffectsComponent);
  ZORN_FIELD(t, explosionDamage);
  ZORN_FIELD(t, damageDelay);
  ZORN_FIELD(t, blastForce);
  ZORN_FIELD(t, explosionFX);
  ZORN_FIELD(t, beepFx);
  ZORN_FIELD(t, isRadiusCollider);
  ZORN_FIELD(t, blastMask);
  ZORN_FIELD(t, initPosMask);
  t.message("ApplyDamage", &MineExplosion::ApplyDamage).message("Detonate", &MineExplosion::Detonate);
}

void MineExplosion::Awake() {
  if (isRadiusCollider) {
    sphere_ = GetComponent<engine::SphereCollider>();
    inSphere_.reserve(16);
    return;
  }
  source_ = GetComponent<engine::AudioSource>();
  for (engine::Transform* child : transform().children())
    if (auto* s = child->gameObject().GetComponent<engine::SphereCollider>(); s && s->isTrigger) {
      sphere_ = s;
      break;
    }
  meshes_.Collect(gameObject());
  groundHits_.reserve(16);
}

void MineExplosion::Start() {
  if (isRadiusCollider) return;
  if (!WeaponEffectsComponent) WeaponEffectsComponent = WeaponEffects::instance();
  if (const engine::SphereCollider* s = sphere_.get()) {
    const engine::Vector3 scale = glm::abs(s->transform().lossyScale());
    radius = s->radius * std::max({scale.x, scale.y, scale.z});
  }
  // Settles on the ground below, its up axis along the ground's normal.
  const engine::Vector3 down = -transform().up();
  engine::RaycastHit ground;
  if (NearestPastSelf(gameObject(), transform().position(), down, kGroundProbe, initPosMask, groundHits_, ground)) {
    transform().SetRotation(engine::FromToRotation(transform().up(), ground.normal) * transform().rotation());
    transform().SetPosition(ground.point);
    inPosition = true;
    Trace("aligned");
  }
}

MineExplosion* MineExplosion::Body() const {
  engine::Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<MineExplosion>() : nullptr;
}

void MineExplosion::Trace(const char* op) const {
  engine::trace::Emit(kinds::Mine, {{"object", gameObject().name}, {"op", op}});
}

void MineExplosion::OnTriggerEnter(engine::Collider& other) { SteppedOnBy(other); }

void MineExplosion::FixedUpdate() {
  if (!isRadiusCollider || detonated) return;
  const engine::SphereCollider* s = sphere_.get();
  if (!s || !s->enabled()) return;
  const engine::Vector3 scale = glm::abs(transform().lossyScale());
  engine::Physics::OverlapSphere(transform().TransformPoint(s->center), s->radius * std::max({scale.x, scale.y, scale.z}),
                                 inSphere_, layers::Mask(layers::kNpc), engine::QueryTriggerInteraction::Ignore);
  for (const engine::Collider* c : inSphere_) {
    SteppedOnBy(*c);
    if (detonated) return;
  }
}

void MineExplosion::SteppedOnBy(const engine::Collider& other) {
  if (!isRadiusCollider || detonated || other.isTrigger) return;
  const int layer = other.gameObject().layer();
  if (layer != layers::kPlayer && layer != layers::kNpc && !other.attachedRigidbody()) return;
  MineExplosion* body = Body();
  if (!body || body->detonated) return;
  detonated = true;
  body->triggered = true;
  body->Trace("stepped");
  body->SetOff("stepped");
}

void MineExplosion::ReceiveDamage(const DamageHit& hit) {
  if (isRadiusCollider || detonated) return;
  SetOff(hit.how == HitKind::Shot || hit.how == HitKind::Arrow ? "shot" : "damage");
  removing_ = true;
}

void MineExplosion::ApplyDamage(float) {
  if (isRadiusCollider || detonated) return;
  SetOff("damage");
  removing_ = true;
}

void MineExplosion::Detonate() {
  if (isRadiusCollider) {
    if (MineExplosion* body = Body()) body->Detonate();
    return;
  }
  if (!detonated) SetOff("damage");
}

void MineExplosion::SetOff(const char* cause) {
  detonated = true;
  cause_ = cause;
  if (engine::SphereCollider* s = sphere_.get()) s->SetEnabled(false);
  if (triggered) {
    PlayClip(beepFx, 1);
    Trace("beep");
    phase_ = Phase::Beeping;
    nextAt_ = engine::Time::time() + damageDelay;
    return;
  }
  Explode();
}

void MineExplosion::PlayClip(const std::shared_ptr<const engine::AudioClip>& clip, float pitch) {
  engine::AudioSource* a = source_.get();
  if (!a || !clip) return;
  a->clip = clip;
  a->pitch = pitch;
  a->Play();
}

void MineExplosion::Explode() {
  explodePos = transform().position();
  TraceExplosion(gameObject(), explodePos, cause_, false);
  if (WeaponEffects* fx = WeaponEffectsComponent.get()) fx->ExplosionEffect(explodePos);
  meshes_.Show(false);
  PlayClip(explosionFX, ScaledPitch(0.75f));
  audioPlayed = true;
  if (triggered) {
    phase_ = Phase::Exploded;
    nextAt_ = engine::Time::time() + damageDelay;
    return;
  }
  Hurt();
}

void MineExplosion::Hurt() {
  BlastReach reach;
  reach.reach = kReachScale * radius;
  reach.collectMask = blastMask;
  reach.damage = explosionDamage;
  reach.rayMask = blastMask;  // a line test to each collider
  reach.force = blastForce;
  reach.forceRadius = radius;
  reach.layers = kMineLayers;
  sweep_.Run(gameObject(), explodePos, reach);
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  Trace("collider_off");
  phase_ = Phase::Spent;
  nextAt_ = engine::Time::time() + kRemovalPoll;
}

void MineExplosion::Update() {
  if (isRadiusCollider) return;
  const double now = engine::Time::time();
  if (now < nextAt_) return;
  switch (phase_) {
    case Phase::Beeping: Explode(); break;
    case Phase::Exploded: Hurt(); break;
    case Phase::Spent: {
      if (!removing_) return;
      nextAt_ = now + kRemovalPoll;
      const engine::AudioSource* a = source_.get();
      if (!audioPlayed || (a && a->isPlaying())) return;
      removing_ = false;
      engine::trace::Emit(kinds::Cleanup, {{"object", gameObject().name}, {"op", "removed"}});
      FreePooledObjects(gameObject());
      world().Destroy(&gameObject());
      break;
    }
    case Phase::Armed: break;
  }
}

}  // namespace game
