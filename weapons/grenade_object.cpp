#include "weapons/grenade_object.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "framework/damage.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/play_clip_at.h"
#include "weapons/trace_kinds.h"
#include "weapons/weapon_effects.h"

namespace game {

namespace {
// A blast: the player's body; an NPC's root (above the part in reach), once
// however many of its parts are in reach and while its AI is on; anything
// else the first of a falling object, a breakable, an explosive or a mine.
constexpr LayerRule kBlastLayers[] = {
    {layers::kPlayer, Each({DamageRole::Player})},
    {layers::kNpc, RootAbove({DamageRole::NpcRoot})},
    {kAnyOtherLayer, First({DamageRole::FallingObject, DamageRole::Breakable, DamageRole::Explosive, DamageRole::Mine})},
};
constexpr DeliveryRules kBlastRules{kBlastLayers};
}  // namespace

void GrenadeObject::Reflect(engine::TypeBuilder<GrenadeObject>& t) {
  ZORN_FIELD(t, fuseTimeAmt);
  ZORN_FIELD(t, blastRadius);
  ZORN_FIELD(t, blastDamage);
  ZORN_FIELD(t, blastForce);
  ZORN_FIELD(t, blastMask);
  ZORN_FIELD(t, explosionSound);
}

void GrenadeObject::Awake() {
  hits_.reserve(64);
  reached_.reserve(32);
}

void GrenadeObject::OnEnable() {
  startTime = engine::Time::time();
  exploded_ = false;
}

void GrenadeObject::Thrown(float fuse) {
  fuseTimeAmt = fuse;
  kinds::TraceProjectile("spawned", "grenade", gameObject().name, transform().position());
}

void GrenadeObject::Update() {
  if (!exploded_ && engine::Time::time() > startTime + fuseTimeAmt) Detonate();
}

void GrenadeObject::Detonate() {
  if (exploded_) return;
  exploded_ = true;
  const engine::Vector3 at = transform().position();
  kinds::TraceProjectile("exploded", "grenade", gameObject().name, at);
  if (DamageReceiver* own = FindDamageReceiver(gameObject(), DamageRole::Explosive)) {
    // Its explosive does the rest (and detonates only once itself).
    DamageHit hit;
    hit.damage = 1e9f;
    own->ReceiveDamage(hit);
    return;
  }
  Blast(at);
  if (KivObjectPool* pool = KivObjectPool::instance()) pool->RecyclePooledObj(&gameObject());
  else gameObject().SetActive(false);
}

void GrenadeObject::Blast(const engine::Vector3& at) {
  if (WeaponEffects* fx = WeaponEffects::instance()) fx->ExplosionEffect(at);
  PlayClipAt(explosionSound, at, 1, 1, 1, 5, 500);
  hits_.clear();
  reached_.clear();
  engine::Physics::OverlapSphere(at, blastRadius, hits_, blastMask, engine::QueryTriggerInteraction::Ignore);
  // Everything in reach is hit once: by its body, or by the object of a collider without one.
  const engine::GameObject* self = &gameObject();
  for (size_t i = 0; i < hits_.size(); ++i) {
    engine::Collider* c = hits_[i];
    engine::GameObject& o = c->gameObject();
    if (&o == self) continue;
    bool seen = false;
    for (size_t j = 0; j < i && !seen; ++j) seen = &hits_[j]->gameObject() == &o;
    if (seen) continue;
    const float dist = glm::length(c->bounds().ClosestPoint(at) - at);
    const float share = std::clamp(1 - dist / std::max(blastRadius, 0.01f), 0.0f, 1.0f);
    if (share <= 0) continue;
    DamageHit hit;
    hit.damage = blastDamage * share;
    hit.point = at;
    hit.attackDir = engine::SafeNormalize(o.transform().position() - at);
    hit.attackerPos = at;
    hit.how = HitKind::Blast;
    hit.isPlayer = true;
    DeliverHit(hit, o, kBlastRules, &reached_);
    if (engine::Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic)
      rb->AddExplosionForce(blastForce, at, blastRadius, 1, engine::ForceMode::Impulse);
  }
}

}  // namespace game
