// Rays, sweeps and overlap tests. They see the simulation as of the last
// sync (each step, the start of a frame without a step,
// Physics::SyncTransforms, and the first
// query after a collider or body was enabled or disabled). Every query takes a layer mask and
// a trigger choice. Rays and sweeps ignore what overlaps their start: a ray
// starting inside a box does not report it, a sweep starting inside a
// capsule finds what is ahead; for triangle meshes and height fields this
// holds per triangle, and rays only hit their front faces.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
using A = PhysicsAccess;

// A sweep hit closer than this to its start counts as overlapping the start.
constexpr float kStartOverlap = 1e-4f;

// Layer mask and trigger choice shared by the callbacks below. AcceptObject sorts out whole
// broadphase objects first; Accept then decides per collider, which a body made of several
// colliders still needs.
struct Filter {
  const PhysicsWorld* world;
  int mask;
  bool triggers;

  bool Accept(const Collider& c) const {
    const auto& L = A::Link(c);
    // Masking with 31 keeps the shift in range. With mask 5 (layers 0 and 2), layer 2 gives 5 >> 2
    // = 1 and passes, while layer 1 gives 5 >> 1 = 2, whose lowest bit is 0, and fails.
    const uint32_t layer = static_cast<uint32_t>(c.gameObject().layer() & 31);
    return L.world == world && ((static_cast<uint32_t>(mask) >> layer) & 1u) && (triggers || !c.isTrigger);
  }
  bool AcceptObject(const btCollisionObject* o) const {
    if (o->getUserIndex() == kColliderObject) return Accept(*static_cast<const Collider*>(o->getUserPointer()));
    // A body passes when one of its colliders' layers is in the mask. With colliders on layers 0
    // and 3 its layerBits are 9, so mask 8 lets the body through, and the collider on layer 0 has
    // to be refused later by Accept.
    if (o->getUserIndex() == kBodyObject)
      return (A::Link(*static_cast<const Rigidbody*>(o->getUserPointer())).layerBits & static_cast<uint32_t>(mask)) != 0;
    return false;
  }
};

// Hits on a collider that belongs to a body report the body's transform, not the collider's own.
// The part number is kept only for concave colliders, because for a compound it is the index of a
// child shape, not a triangle.
void Fill(RaycastHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float distance, int triangle) {
  hit.point = FromBt(point);
  hit.normal = FromBt(normal);
  hit.distance = distance;
  hit.collider = c;
  hit.rigidbody = A::Link(*c).body;
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c->transform();
  hit.triangleIndex = A::Concave(*c) ? triangle : -1;
}

// Collects ray hits in one of two ways. For the nearest hit it lowers m_closestHitFraction, so
// Bullet drops whatever lies farther; with `all` set the fraction stays as it was, and farther
// colliders are still reported.
struct RayQuery : btCollisionWorld::RayResultCallback {
  Filter filter;
  btVector3 from, to;
  float length;
  std::vector<RaycastHit>* all = nullptr;  // null: closest hit only
  RaycastHit best;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  // The returned fraction is where Bullet clips the rest of the ray. Returning
  // m_closestHitFraction unchanged therefore makes a refused hit leave no trace, and things behind
  // it can still be found.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOfObject(r.m_collisionObject, part);
    if (!c || !filter.Accept(*c)) return m_closestHitFraction;
    btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Triangles report their own normal: a ray meeting the back is no hit.
    if (A::Concave(*c) && n.dot(to - from) > 0) return m_closestHitFraction;
    if (n.length2() > 0) n.normalize();
    const float fraction = r.m_hitFraction;
    const btVector3 point = from.lerp(to, fraction);
    if (all) {
      // A mesh can report several triangles for one ray, so each collider gets a single entry,
      // which keeps its nearest hit. On a ray of length 20, fractions 0.5 and then 0.25 leave one
      // entry at distance 5.
      for (RaycastHit& h : *all)
        if (h.collider == c) {
          if (fraction * length < h.distance) Fill(h, c, point, n, fraction * length, part);
          return m_closestHitFraction;
        }
      all->emplace_back();
      Fill(all->back(), c, point, n, fraction * length, part);
      return m_closestHitFraction;
    }
    // No comparison is needed here: Bullet reports only hits nearer than m_closestHitFraction.
    // Setting m_collisionObject is what makes hasHit() true in CastRay.
    Fill(best, c, point, n, fraction * length, part);
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = fraction;
    return fraction;
  }
};

// Gathers one candidate per collider and leaves the choice to Sweep. It can't settle on the
// nearest hit at once, since a collider may turn out to overlap the start after a farther hit on
// it was already noted.
struct SweepQuery : btCollisionWorld::ConvexResultCallback {
  Filter filter;
  btVector3 direction;
  float length;
  std::vector<PhysicsWorld::Impl::SweepCandidate>* candidates;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOfObject(r.m_hitCollisionObject, part);
    if (!c || !filter.Accept(*c)) return 1;
    const bool concave = A::Concave(*c);
    // The fraction is turned into a distance so that the tolerance doesn't grow with the sweep. At
    // length 10, fraction 0.000005 is 0.00005 and counts as overlapping; fraction 0.001 is 0.01
    // and is a real hit.
    const bool atStart = r.m_hitFraction * length <= kStartOverlap;
    // Triangles overlapping the start are skipped one by one; a convex
    // collider overlapping the start is left out altogether.
    if (atStart && concave) return 1;
    PhysicsWorld::Impl::SweepCandidate* cand = nullptr;
    for (auto& k : *candidates)
      if (k.collider == c) cand = &k;
    if (!cand) {
      // Fraction 2 stands for "no hit yet": a real fraction is at most 1 and so replaces it, and
      // Sweep passes over candidates still above 1. The pointer is taken after push_back, which
      // may move the vector's storage.
      candidates->push_back({c, 2.0f, Vector3(0), Vector3(0), -1, false});
      cand = &candidates->back();
    }
    if (atStart) {
      cand->overlapsStart = true;
      return 1;
    }
    if (r.m_hitFraction < cand->fraction) {
      btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Turns the normal against the motion, so callers get a surface normal that faces the swept
      // shape whichever way Bullet reported it.
      if (n.dot(direction) > 0) n = -n;
      if (n.length2() > 0) n.normalize();
      cand->fraction = r.m_hitFraction;
      // Despite its name, Bullet gives m_hitPointLocal in world space for sweeps, so it isn't
      // transformed the way the normal is.
      cand->point = FromBt(r.m_hitPointLocal);
      cand->normal = FromBt(n);
      cand->triangle = part;
    }
    return 1;  // keep every candidate: a later report may rule one out
  }
};

struct OverlapQuery : btCollisionWorld::ContactResultCallback {
  Filter filter;
  const btCollisionObject* probe;
  std::vector<Collider*>* out;
  int found = 0;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Contact points can be reported while the shapes are still apart. Only a negative distance is
    // penetration, so shapes that just touch at distance 0 do not overlap.
    if (cp.getDistance() >= 0) return 0;
    // Bullet may hand over the pair in either order, so the other side is found by comparing with
    // the probe.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
    Collider* c = ColliderOfWrapper(other);
    if (!c) c = ColliderOfObject(other->getCollisionObject(), -1);
    if (!c || !filter.Accept(*c)) return 0;
    if (out) {
      // One pair can yield several contact points; the search keeps a collider from being listed
      // twice.
      if (std::find(out->begin(), out->end(), c) != out->end()) return 0;
      out->push_back(c);
    }
    ++found;
    return 0;
  }
};

// Candidates of an overlap test, by bounding box.
struct OverlapCandidates : btBroadphaseAabbCallback {
  Filter filter;
  std::vector<btCollisionObject*>* out;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (filter.AcceptObject(o)) out->push_back(o);
    return true;
  }
};

// Tests the probe against every candidate; compound bodies child by child
// (Bullet's compound pair test allocates on every call).
void TestOverlaps(PhysicsWorld::Impl& m, btCollisionObject& probe, OverlapQuery& q) {
  OverlapCandidates candidates;
  candidates.filter = q.filter;
  candidates.out = &m.overlapCandidates;
  // The candidate list lives in Impl and is reused between queries, so it must be emptied before
  // the broadphase walk fills it again.
  m.overlapCandidates.clear();
  btVector3 lo, hi;
  probe.getCollisionShape()->getAabb(probe.getWorldTransform(), lo, hi);
  m.broadphase.aabbTest(lo, hi, candidates);
  for (btCollisionObject* o : m.overlapCandidates) {
    if (o->getUserIndex() != kBodyObject) {
      m.dynamics.contactPairTest(&probe, o, q);
      continue;
    }
    const auto* comp = static_cast<const btCompoundShape*>(o->getCollisionShape());
    for (int i = 0; i < comp->getNumChildShapes(); ++i) {
      const btCollisionShape* shape = comp->getChildShape(i);
      const auto* c = static_cast<const Collider*>(shape->getUserPointer());
      // The body got this far on its combined layer bits, so each child has to pass the filter for
      // itself.
      if (!c || !q.filter.Accept(*c)) continue;
      // A temporary object stands in for the child at its world pose. It carries the collider as
      // user data, like a standalone collider object, so that OverlapQuery can trace a contact
      // back to it. It is never added to the world.
      btCollisionObject part;
      part.setCollisionShape(const_cast<btCollisionShape*>(shape));
      part.setWorldTransform(o->getWorldTransform() * comp->getChildTransform(i));
      part.setUserPointer(const_cast<Collider*>(c));
      part.setUserIndex(kColliderObject);
      m.dynamics.contactPairTest(&probe, &part, q);
    }
  }
}

// Long rays lose precision in the hit fraction: never cast beyond the
// world's bounds.
float UsefulLength(const btBroadphaseInterface& bp, const Vector3& origin, float maxDistance) {
  // Takes the distance to the farthest corner of the bounds. For bounds of -10 to 10 on each axis
  // and an origin at 0 that is about 17.3, so an infinite maxDistance becomes about 18.3, while 5
  // stays 5.
  btVector3 lo, hi;
  bp.getBroadphaseAabb(lo, hi);
  float far = 0;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick the high or low side per axis: i = 5 gives high x, low y, high z.
    const btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
    far = std::max(far, (corner - ToBt(origin)).length());
  }
  return std::min(maxDistance, far + 1.0f);
}

bool Direction(const Vector3& d, Vector3& unit) {
  const float len = glm::length(d);
  // Written as a negation so that a NaN length fails too. Zero and infinite directions are refused
  // as well, and `unit` is then left unset.
  if (!(len > 1e-9f) || !std::isfinite(len)) return false;
  unit = d / len;
  return true;
}

// A capsule between two end-sphere centres.
btTransform CapsulePose(const Vector3& p1, const Vector3& p2, float& segment) {
  const Vector3 axis = p2 - p1;
  // Bullet's capsule height is the distance between the sphere centres, without the caps. Points 2
  // apart with radius 0.5 give height 2 and an overall length of 3.
  segment = glm::length(axis);
  // Bullet's capsule lies along Y and is turned onto the axis. Coinciding points give no axis, so
  // the rotation stays identity and the shape is in effect a sphere.
  const Quaternion q = segment > 1e-6f ? FromToRotation(Vector3(0, 1, 0), axis) : Identity();
  return ToBt((p1 + p2) * 0.5f, q);
}
}  // namespace

namespace {
// One ray through the world: the nearest hit, or every hit into `all`.
bool CastRay(PhysicsWorld* world, btDiscreteDynamicsWorld& dynamics, btDbvtBroadphase& broadphase,
             const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool hitTriggers,
             std::vector<RaycastHit>* all, RaycastHit* best) {
  Vector3 dir;
  if (!Direction(direction, dir) || !(maxDistance > 0)) return false;
  RayQuery q;
  q.filter = {world, layerMask, hitTriggers};
  // Hit distances are fractions of this shortened length, so q.length and q.to must come from the
  // same value.
  q.length = UsefulLength(broadphase, origin, maxDistance);
  q.from = ToBt(origin);
  q.to = ToBt(origin + dir * q.length);
  // Without this flag Bullet turns triangle normals towards the ray, and addSingleResult could no
  // longer tell a back face from a front face.
  q.m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal;
  q.all = all;
  dynamics.rayTest(q.from, q.to, q);
  // In `all` mode m_collisionObject is never set, so this returns false even when hits were
  // gathered. RaycastAll relies on its vector instead.
  if (!q.hasHit()) return false;
  if (best) *best = q.best;
  return true;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit* hit) {
  impl_->SyncIfPending();
  return CastRay(this, impl_->dynamics, impl_->broadphase, origin, direction, maxDistance, layerMask, hitTriggers,
                 nullptr, hit);
}

// Replaces the contents of `results` with at most one hit per collider, in the order Bullet
// reports them, not sorted by distance.
int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                             bool hitTriggers, std::vector<RaycastHit>& results) {
  impl_->SyncIfPending();
  results.clear();
  CastRay(this, impl_->dynamics, impl_->broadphase, origin, direction, maxDistance, layerMask, hitTriggers, &results,
          nullptr);
  return static_cast<int>(results.size());
}

namespace {
bool Sweep(PhysicsWorld::Impl& m, const PhysicsWorld* self, const btConvexShape& shape, const btTransform& start,
           const Vector3& dir, float length, int layerMask, bool hitTriggers, RaycastHit* hit) {
  m.sweepCandidates.clear();
  SweepQuery q;
  q.filter = {self, layerMask, hitTriggers};
  q.direction = ToBt(dir);
  q.length = length;
  q.candidates = &m.sweepCandidates;
  // The end pose differs from the start in position only: shapes are swept without turning.
  btTransform end = start;
  end.setOrigin(start.getOrigin() + ToBt(dir * length));
  m.dynamics.convexSweepTest(&shape, start, end, q, 0);
  const PhysicsWorld::Impl::SweepCandidate* best = nullptr;
  // Of a wall overlapping the start and a box at fraction 0.4, the box wins however near the
  // wall's other hits are; at length 10 its distance is 4.
  for (const auto& c : m.sweepCandidates)
    if (!c.overlapsStart && c.fraction <= 1 && (!best || c.fraction < best->fraction)) best = &c;
  if (!best) return false;
  if (hit) Fill(*hit, best->collider, ToBt(best->point), ToBt(best->normal), best->fraction * length, best->triangle);
  return true;
}
}  // namespace

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              int layerMask, bool hitTriggers, RaycastHit* hit) {
  impl_->SyncIfPending();
  Vector3 dir;
  if (!Direction(direction, dir) || !(maxDistance > 0) || !(radius > 0)) return false;
  btSphereShape shape(radius);
  const float length = UsefulLength(impl_->broadphase, origin, maxDistance);
  return Sweep(*impl_, this, shape, ToBt(origin, Identity()), dir, length, layerMask, hitTriggers, hit);
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                               float maxDistance, int layerMask, bool hitTriggers, RaycastHit* hit) {
  impl_->SyncIfPending();
  Vector3 dir;
  if (!Direction(direction, dir) || !(maxDistance > 0) || !(radius > 0)) return false;
  float segment;
  const btTransform start = CapsulePose(point1, point2, segment);
  btCapsuleShape shape(radius, segment);
  // The length is measured from the capsule's middle, the point that the sweep moves.
  const float length = UsefulLength(impl_->broadphase, (point1 + point2) * 0.5f, maxDistance);
  return Sweep(*impl_, this, shape, start, dir, length, layerMask, hitTriggers, hit);
}

bool PhysicsWorld::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                                bool hitTriggers) {
  impl_->SyncIfPending();
  if (!(radius > 0)) return false;
  float segment;
  const btTransform pose = CapsulePose(start, end, segment);
  btCapsuleShape shape(radius, segment);
  btCollisionObject probe;
  probe.setWorldTransform(pose);
  probe.setCollisionShape(&shape);
  OverlapQuery q;
  q.filter = {this, layerMask, hitTriggers};
  q.probe = &probe;
  q.out = nullptr;
  TestOverlaps(*impl_, probe, q);
  return q.found > 0;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers,
                                std::vector<Collider*>* results) {
  impl_->SyncIfPending();
  // Cleared before the radius check, so a refused radius leaves an empty list and not an earlier
  // result.
  if (results) results->clear();
  if (!(radius > 0)) return 0;
  btSphereShape shape(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(ToBt(center, Identity()));
  OverlapQuery q;
  q.filter = {this, layerMask, hitTriggers};
  q.probe = &probe;
  q.out = results;
  TestOverlaps(*impl_, probe, q);
  return results ? static_cast<int>(results->size()) : q.found;
}

}  // namespace engine
