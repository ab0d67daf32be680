/*
 * Static front for the physics of the current world: each call looks up that world's PhysicsWorld
 * and forwards to it. Queries accept that there may be none and then report no hit, while changes
 * to settings obtain one through Of. The calls that ignore a pair of colliders use the first
 * collider's world instead of the current one. Output arguments are reset before the lookup, so a
 * caller never reads results left over from an earlier query.
 */
#include "engine/physics/physics.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// Null when there is no current world or Find has no physics for it; callers must handle both.
PhysicsWorld* Current() {
  World* w = World::CurrentOrNull();
  return w ? PhysicsWorld::Find(*w) : nullptr;
}
// For setters: only a missing current world gives null here, and the setting is then dropped
// silently.
PhysicsWorld* CurrentOrMake() {
  World* w = World::CurrentOrNull();
  return w ? &PhysicsWorld::Of(*w) : nullptr;
}
// An explicit choice in the query wins; any other value falls back to the world's own setting.
bool Triggers(PhysicsWorld& p, QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::Collide) return true;
  if (q == QueryTriggerInteraction::Ignore) return false;
  return p.queriesHitTriggers();
}
}  // namespace

Vector3 Physics::gravity() {
  PhysicsWorld* p = Current();
  // Without a physics world the answer is this default, about 9.81 downwards along y.
  return p ? p->gravity() : Vector3(0, -9.81f, 0);
}
void Physics::SetGravity(const Vector3& g) {
  if (PhysicsWorld* p = CurrentOrMake()) p->SetGravity(g);
}
bool Physics::queriesHitTriggers() {
  PhysicsWorld* p = Current();
  return p ? p->queriesHitTriggers() : true;
}
void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* p = CurrentOrMake()) p->SetQueriesHitTriggers(hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  PhysicsWorld* p = Current();
  // The && matters: Triggers dereferences p, so it may run only after the null test. The other
  // queries follow the same pattern. The null pointer at the end means that no hit details are
  // wanted.
  return p && p->Raycast(origin, direction, maxDistance, layerMask, Triggers(*p, q), nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
  // Cleared first, so a miss or a missing world leaves a default hit and not the previous one.
  hit = RaycastHit{};
  PhysicsWorld* p = Current();
  return p && p->Raycast(origin, direction, maxDistance, layerMask, Triggers(*p, q), &hit);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                        float maxDistance, int layerMask, QueryTriggerInteraction q) {
  // The list is replaced, not appended to, and the caller can reuse its storage between queries.
  results.clear();
  PhysicsWorld* p = Current();
  return p ? p->RaycastAll(origin, direction, maxDistance, layerMask, Triggers(*p, q), results) : 0;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* p = Current();
  // A linecast is a raycast limited to the segment. The direction is passed with its full length
  // and the distance separately: from (0, 0, 0) to (0, 0, 5) they are (0, 0, 5) and 5.
  return p && p->Raycast(start, end - start, glm::length(end - start), layerMask, Triggers(*p, q), nullptr);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction q) {
  hit = RaycastHit{};
  PhysicsWorld* p = Current();
  return p && p->Raycast(start, end - start, glm::length(end - start), layerMask, Triggers(*p, q), &hit);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
  hit = RaycastHit{};
  PhysicsWorld* p = Current();
  return p && p->SphereCast(origin, radius, direction, maxDistance, layerMask, Triggers(*p, q), &hit);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  // Reset here as in the other casts; the overload below takes no hit and passes null instead.
  hit = RaycastHit{};
  PhysicsWorld* p = Current();
  return p && p->CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, Triggers(*p, q), &hit);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          float maxDistance, int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* p = Current();
  return p && p->CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, Triggers(*p, q), nullptr);
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction q) {
  PhysicsWorld* p = Current();
  return p && p->CheckCapsule(start, end, radius, layerMask, Triggers(*p, q));
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* p = Current();
  // Reuses the overlap query without a result list and needs only its count, so one overlapping
  // collider is enough for true.
  return p && p->OverlapSphere(position, radius, layerMask, Triggers(*p, q), nullptr) > 0;
}

int Physics::OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results, int layerMask,
                           QueryTriggerInteraction q) {
  results.clear();
  PhysicsWorld* p = Current();
  // The count is 0 and the list empty when there is no physics world.
  return p ? p->OverlapSphere(position, radius, layerMask, Triggers(*p, q), &results) : 0;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorld* p = CurrentOrMake()) p->IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* p = Current();
  // With no physics world no layer pair counts as ignored, so the answer is false.
  return p && p->GetIgnoreLayerCollision(layer1, layer2);
}
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // Both colliders are expected to live in the same world, since only that of a is looked up.
  PhysicsWorld::Of(a.world()).IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  // Uses Find, unlike the setter, so a may belong to a world that has no physics; the pair then
  // counts as not ignored.
  PhysicsWorld* p = PhysicsWorld::Find(a.world());
  return p && p->GetIgnoreCollision(a, b);
}
void Physics::SyncTransforms() {
  // Does nothing when there is no physics world, as there are no poses to bring up to date.
  if (PhysicsWorld* p = Current()) p->SyncTransforms();
}

}  // namespace engine
