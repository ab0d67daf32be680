#include "weapons/arrow_object.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "framework/damage.h"
#include "player/fps_player.h"
#include "player/main_player.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/trace_kinds.h"
#include "weapons/weapon_effects.h"

namespace game {

namespace {
void TraceArrow(const char* event, const engine::GameObject& arrow, const engine::Vector3& at) {
  kinds::TraceProjectile(event, "arrow", arrow.name, at);
}

// Matches the player either by the exact collider the pool names or by an FPSPlayer on the
// collider's object, so the check still works without a pool.
bool IsPlayersCapsule(const engine::Collider& c) {
  KivObjectPool* pool = KivObjectPool::instance();
  if (pool && pool->FPSWalkerCapsule.get() == &c) return true;
  return c.gameObject().GetComponent<FPSPlayer>() != nullptr;
}

// The player's own capsule and other arrows are flown past.
bool FliesPast(const engine::Collider& c) { return IsPlayersCapsule(c) || c.gameObject().GetComponent<ArrowObject>(); }

// An arrow: an NPC's root and then its part, each while its AI is on; a
// breakable; on level objects the first of a falling object, a breakable, an
// explosive or a mine. The player's hit marker shows for every hit on the
// last two layers, and for an NPC that took it.
constexpr LayerRule kArrowHitLayers[] = {
    {layers::kNpc, Each({DamageRole::NpcRoot, DamageRole::NpcPart})},
    {layers::kBreakables, Each({DamageRole::Breakable}), true},
    {layers::kLevelObjects,
     First({DamageRole::FallingObject, DamageRole::Breakable, DamageRole::Explosive, DamageRole::Mine}), true},
};
constexpr DeliveryRules kArrowHitRules{kArrowHitLayers};
}  // namespace

void ArrowObject::Reflect(engine::TypeBuilder<ArrowObject>& t) {
  ZORN_FIELD(t, damage);
  ZORN_FIELD(t, damageAdd);
  ZORN_FIELD(t, force);
  ZORN_FIELD(t, waitDuration);
  ZORN_FIELD(t, hitCheckDist);
  ZORN_FIELD(t, rayMask);
  ZORN_FIELD(t, scale);
}

void ArrowObject::Awake() {
  body_ = GetComponent<engine::Rigidbody>();
  box_ = GetComponent<engine::BoxCollider>();
  mesh_ = gameObject().GetComponentInChildren<engine::Renderer>(true);
  pathHits_.reserve(16);
  if (engine::BoxCollider* b = box_.get()) initialColSize_ = b->size;
  // The ammunition pickup lives in a folder above this one: found by its type name.
  for (const auto& c : gameObject().components())
    if (c->typeName() == "AmmoPickup") pickup_ = c.get();
}

void ArrowObject::InitializeProjectile() {
  hit = false;
  falling = false;
  rideOn_.reset();
  hitCol.reset();
  if (engine::Component* p = pickup_.get()) p->SetEnabled(false);
  if (engine::Renderer* m = mesh_.get()) m->SetEnabled(false);
  if (engine::BoxCollider* b = box_.get()) {
    b->size = initialColSize_;
    b->isTrigger = true;
  }
  startTime = engine::Time::time();
  if (engine::Rigidbody* rb = body_.get()) {
    rb->isKinematic = false;
    rb->interpolation = engine::RigidbodyInterpolation::Interpolate;
  }
  gameObject().tag = "Untagged";
  if (KivObjectPool* pool = KivObjectPool::instance())
    if (transform().parent() != &pool->transform()) transform().SetParent(&pool->transform(), true);
  transform().SetLocalScale(scale);
  castFrom_ = transform().position();
  TraceArrow("spawned", gameObject(), transform().position());
}

void ArrowObject::Free() {
  if (KivObjectPool* pool = KivObjectPool::instance(); pool && transform().parent() != &pool->transform())
    transform().SetParent(nullptr, true);
  Drop();
}

// Lets the arrow fall under physics as a solid body. `hit` stays true, so it neither casts its ray
// nor deals damage again, and its time from `hitTime` keeps running; `falling` stops Update from
// calling this a second time.
void ArrowObject::Drop() {
  rideOn_.reset();
  if (engine::Rigidbody* rb = body_.get()) {
    rb->isKinematic = false;
    rb->interpolation = engine::RigidbodyInterpolation::Interpolate;
    rb->WakeUp();
  }
  if (engine::BoxCollider* b = box_.get()) b->isTrigger = false;
  gameObject().tag = "Usable";
  falling = true;
  TraceArrow("fell", gameObject(), transform().position());
}

// Turns the stored local offset back into a world pose. With an empty handle the arrow stays where
// it is.
void ArrowObject::FollowTarget() {
  if (engine::Transform* t = rideOn_.get())
    transform().SetPositionAndRotation(t->TransformPoint(ridePos_), t->rotation() * rideRot_);
}

void ArrowObject::Update() {
  const double now = engine::Time::time();
  if (engine::Renderer* m = mesh_.get(); m && !m->enabled() && now > startTime + visibleDelay) m->SetEnabled(true);
  engine::Rigidbody* rb = body_.get();
  if (!hit) {
    if (!falling && rb) {
      const engine::Vector3 v = rb->velocity();
      if (glm::length(v) > 0.01f) transform().SetRotation(engine::LookRotation(v));
    }
    return;
  }
  if (now > hitTime + waitDuration) {
    rideOn_.reset();
    if (KivObjectPool* pool = KivObjectPool::instance()) pool->RecyclePooledObj(objectPoolIndex, &gameObject());
    else gameObject().SetActive(false);
    return;
  }
  if (falling) return;
  engine::Collider* c = hitCol.get();
  if (!c || !c->enabled() || !c->gameObject().activeInHierarchy()) Drop();
  else FollowTarget();
}

bool ArrowObject::FirstOnPath(const engine::Vector3& from, const engine::Vector3& dir, float length,
                              engine::RaycastHit& out) {
  engine::Physics::RaycastAll(from, dir, pathHits_, length, rayMask, engine::QueryTriggerInteraction::Ignore);
  const engine::RaycastHit* best = nullptr;
  for (const engine::RaycastHit& h : pathHits_)
    if (h.collider && !FliesPast(*h.collider) && (!best || h.distance < best->distance)) best = &h;
  if (best) out = *best;
  return best != nullptr;
}

// The flight is checked per physics step, the only place the body moves:
// from where the previous step began, through where the body is now, to
// where this step will leave it, then `hitCheckDist` (longer the harder it
// was drawn) beyond. Whatever the frame rate and the speed, every stretch of
// the flight is cast once.
void ArrowObject::FixedUpdate() {
  engine::Rigidbody* rb = body_.get();
  if (hit || falling || !rb || rb->isKinematic) return;
  const engine::Vector3 now = rb->position();
  const float dt = engine::Time::fixedDeltaTime();
  engine::Vector3 v = rb->velocity();
  if (rb->useGravity) v += engine::Physics::gravity() * dt;
  const engine::Vector3 next = now + v * dt;
  const engine::Vector3 from = castFrom_;
  castFrom_ = now;
  const engine::Vector3 path = next - from;
  const float length = glm::length(path);
  const engine::Vector3 dir = length > 1e-5f ? path / length : transform().forward();
  engine::RaycastHit rayHit;
  if (FirstOnPath(from, dir, length + hitCheckDist * (1 + 3 * velFactor), rayHit)) HitTarget(rayHit);
}

void ArrowObject::HitTarget(const engine::RaycastHit& rayHit) {
  engine::Collider* col = rayHit.collider;
  if (hit || !col || FliesPast(*col)) return;
  hitCol = col;
  engine::GameObject& target = col->gameObject();
  if (engine::Rigidbody* rb = body_.get()) {
    rb->isKinematic = true;
    rb->interpolation = engine::RigidbodyInterpolation::None;
  }
  gameObject().tag = "Usable";
  if (engine::BoxCollider* b = box_.get()) b->size = {initialColSize_.x * 2, initialColSize_.y * 2, initialColSize_.z};
  if (engine::Component* p = pickup_.get()) p->SetEnabled(true);
  transform().SetPosition(rayHit.point);

  const engine::Vector3 forward = transform().forward();
  engine::Rigidbody* pushed = target.GetComponent<engine::Rigidbody>();
  if (!pushed)
    if (engine::Transform* parent = target.transform().parent()) pushed = parent->gameObject().GetComponent<engine::Rigidbody>();
  if (pushed) pushed->AddForce(forward * force, engine::ForceMode::Impulse);

  DamageHit dmg;
  dmg.damage = damage + damageAddAmt;
  dmg.point = rayHit.point;
  dmg.attackDir = forward;
  if (engine::Camera* cam = engine::Camera::main()) dmg.attackerPos = cam->transform().position();
  dmg.attacker = &transform();
  dmg.how = HitKind::Arrow;
  dmg.isPlayer = true;
  const Delivered d = DeliverHit(dmg, target, kArrowHitRules);
  if (d.marked)
    if (engine::GameObject* playerObj = FindMainPlayer(world()))
      if (FPSPlayer* shooter = playerObj->GetComponent<FPSPlayer>()) shooter->UpdateHitTime();
  if (target.layer() == layers::kNpc && d.taken > 0) {
    // It sits in the body part.
    const engine::Vector3 part = target.transform().position();
    transform().SetPosition(part - 0.15f * engine::SafeNormalize(part - rayHit.point));
  }
  if (WeaponEffects* fx = WeaponEffects::instance()) fx->ImpactEffects(col, rayHit.point, false, true, rayHit.normal);

  // Rides along with what it stuck in, from where it sits now.
  if (hitCol) {
    engine::Transform& on = hitCol->transform();
    rideOn_ = &on;
    ridePos_ = on.InverseTransformPoint(transform().position());
    rideRot_ = glm::inverse(on.rotation()) * transform().rotation();
  }
  hitTime = engine::Time::time();
  hit = true;
  TraceArrow("stuck", gameObject(), transform().position());
}

}  // namespace game
