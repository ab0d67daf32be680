// Pushing moved transforms and changed fields into the simulation, and
// writing simulated poses back to the transforms.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
using A = PhysicsAccess;
}  // namespace

// ---- sync -----------------------------------------------------------------

Rigidbody* PhysicsWorld::Impl::BodyFor(const Collider& c) const {
  // Walks up from the collider's own object, so the nearest body wins, and a body on the same
  // object comes before one on a parent. Null means the collider is static.
  if (bodyOf.empty()) return nullptr;
  for (const Transform* t = &c.gameObject().transform(); t; t = t->parent()) {
    auto it = bodyOf.find(&t->gameObject());
    if (it != bodyOf.end()) return it->second;
  }
  return nullptr;
}

// Bullet keeps a body's pose at its centre of mass; this shifts it back to the object's origin.
// With com (0, 1, 0) and an unturned Bullet pose at (0, 5, 0), the object is at (0, 4, 0).
btTransform PhysicsWorld::Impl::ObjectPoseOf(const Rigidbody& b) const {
  const auto& L = A::Link(b);
  return L.body->getWorldTransform() * Shift(-L.com);
}

// The Bullet object that stands for this collider: its own, or the body's when its shape is part
// of the compound. Null when it has no shape in the simulation.
btCollisionObject* PhysicsWorld::Impl::ObjectOf(Collider& c) const {
  auto& L = A::Link(c);
  if (L.object) return L.object;
  if (L.inCompound && L.body) return A::Link(*L.body).body;
  return nullptr;
}

void PhysicsWorld::Impl::Sync() {
  syncPending = false;
  // Moving things wake the sleeping bodies around them; with no body asleep
  // there is nobody to look for (a sync puts none to sleep).
  noSleepers = true;
  for (Rigidbody* b : bodies) {
    const btRigidBody& rb = *A::Link(*b).body;
    if (rb.isInWorld() && !rb.isActive() && !rb.isStaticOrKinematicObject()) {
      noSleepers = false;
      break;
    }
  }
  for (Rigidbody* b : bodies) SyncBody(*b);
  for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i]);
  FinishBodies();
  SyncJoints();
  noSleepers = false;
}

void PhysicsWorld::Impl::FinishBodies() {
  for (Rigidbody* b : bodies) {
    auto& L = A::Link(*b);
    if (L.structureDirty) RebuildBody(*b, true);
    else if (L.posesDirty) RebuildBody(*b, false);
    PlaceFollowers(*b);
    KeepInBounds(*b);
  }
}

void PhysicsWorld::Impl::KeepInBounds(Rigidbody& b) {
  // Far out, floats cannot tell bodies apart: every one there overlaps
  // every other, and a pile of them costs the broadphase and the solver
  // all they have. A body beyond the bounds (or at no number at all) waits
  // outside the simulation until it is put back inside.
  auto& L = A::Link(b);
  btRigidBody& rb = *L.body;
  const btVector3& o = rb.getWorldTransform().getOrigin();
  const bool inside = std::fabs(o.x()) <= kWorldBound && std::fabs(o.y()) <= kWorldBound && std::fabs(o.z()) <= kWorldBound;
  if (inside == !L.outOfBounds) return;
  L.outOfBounds = !inside;
  if (L.outOfBounds) {
    if (!boundsWarned) {
      boundsWarned = true;
      Log::Warning("Physics: \"" + b.gameObject().name + "\" is beyond the world's bounds (" +
                   std::to_string(static_cast<int>(kWorldBound)) +
                   " m on an axis) and waits outside the simulation until it is moved back");
    }
    if (rb.isInWorld()) dynamics.removeRigidBody(&rb);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  } else if (!rb.isInWorld()) {
    dynamics.addRigidBody(&rb);
    if (!L.appliedKinematic) rb.activate(true);
  }
}

void PhysicsWorld::Impl::ApplyFields(Rigidbody& b) {
  auto& L = A::Link(b);
  btRigidBody& rb = *L.body;
  const bool kinematic = b.isKinematic;
  // Bullet treats mass 0 as immovable, so a mass of 0 or below becomes 1e-7 and the body stays
  // dynamic.
  const float mass = std::max(b.mass, 1e-7f);
  const bool freeze = b.freezeRotation;
  const float sleep = b.sleepThreshold;
  if (L.applied && kinematic == L.appliedKinematic && mass == L.appliedMass && freeze == L.appliedFreeze &&
      sleep == L.appliedSleep)
    return;
  const bool kinematicChanged = !L.applied || kinematic != L.appliedKinematic;
  const bool inWorld = rb.isInWorld();
  // Bullet picks the default collision group when a body is added, depending on whether it is
  // static or kinematic. The body is therefore taken out before its flags change and added again
  // once they are set.
  if (kinematicChanged && inWorld) dynamics.removeRigidBody(&rb);
  if (kinematic) {
    // A kinematic body has no mass for the solver to push and drops its old velocity. It is also
    // kept from sleeping, so that its moves are followed in each step.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    if (L.compound->getNumChildShapes() > 0) L.compound->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    rb.updateInertiaTensor();
    rb.setAngularFactor(freeze ? 0 : 1);
    // The angular factor only keeps torques from adding spin, so spin the body already has must be
    // cleared as well.
    if (freeze) rb.setAngularVelocity(btVector3(0, 0, 0));
    if (kinematicChanged && L.applied) {
      // Leaving kinematic control: the body starts at rest.
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (sleep <= 0) {
      rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      // DISABLE_DEACTIVATION can be left only by force; a plain activate() wouldn't change it, and
      // the body would never sleep again.
      if (rb.getActivationState() == DISABLE_DEACTIVATION || kinematicChanged) rb.forceActivationState(ACTIVE_TAG);
      // The threshold is kinetic energy per unit of mass, v * v / 2, solved for v: 0.005 gives a
      // speed of 0.1. The same number serves as the angular limit.
      const float v = std::sqrt(2 * sleep);
      rb.setSleepingThresholds(v, v);
    }
    rb.activate(true);
  }
  // setMassProps marks a massless body static; a kinematic body is not.
  int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
  flags = kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  L.applied = true;
  L.appliedKinematic = kinematic;
  L.appliedMass = mass;
  L.appliedFreeze = freeze;
  L.appliedSleep = sleep;
  if (kinematicChanged && inWorld) dynamics.addRigidBody(&rb);
}

void PhysicsWorld::Impl::SyncBody(Rigidbody& b) {
  auto& L = A::Link(b);
  // Runs first because the lines below, and Teleport, read appliedKinematic.
  ApplyFields(b);
  btRigidBody& rb = *L.body;
  const Transform& t = b.transform();
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  // WriteBack stores the pose it wrote, so a difference here means the transform was moved from
  // outside the simulation. The exact comparison lets even tiny moves through.
  if (p != L.lastPosition || q != L.lastRotation) Teleport(b, p, q);
  if (L.hasMove) {
    // A kinematic move: the step derives the body's velocity from it.
    L.hasMove = false;
    L.moved = true;
    // Only the world transform is set. The interpolation transform keeps the old pose, and Bullet
    // gets the velocity from the difference between the two.
    rb.setWorldTransform(ToBt(L.movePosition, L.moveRotation) * Shift(L.com));
  }
  if (!L.appliedKinematic) rb.setGravity(b.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::Teleport(Rigidbody& b, const Vector3& position, const Quaternion& rotation) {
  auto& L = A::Link(b);
  btRigidBody& rb = *L.body;
  const btTransform pose = ToBt(position, rotation) * Shift(L.com);
  const bool inWorld = rb.isInWorld();
  // Bodies are woken around both the old and the new place: sleepers resting on this one would
  // otherwise hang in the air, and those at the new place wouldn't react to it.
  if (inWorld) WakeAround(&rb);
  rb.setWorldTransform(pose);
  // Setting both transforms makes this a jump without velocity, in contrast to the kinematic move
  // in SyncBody.
  rb.setInterpolationWorldTransform(pose);
  if (inWorld) {
    dynamics.updateSingleAabb(&rb);
    WakeAround(&rb);
  }
  if (!L.appliedKinematic) rb.activate(true);
  L.lastPosition = position;
  L.lastRotation = rotation;
  PlaceFollowers(b);
}

void PhysicsWorld::Impl::SyncCollider(Collider& c) {
  // Most colliders stand still: the transform's pose version, the bodies
  // and the collider's own fields tell that without a look at the pose.
  auto& L = A::Link(c);
  const Transform& t = c.transform();
  const uint32_t pose = t.poseVersion();
  if (pose == L.syncedPose && L.syncedBodies == bodiesVersion && !L.shapeStale && c.isTrigger == L.builtTrigger &&
      c.gameObject().layer() == L.builtLayer && !A::ShapeChanged(c) && A::Offset(c, L.builtScale) == L.syncedOffset)
    return;
  SyncColliderNow(c);
  L.syncedPose = pose;
  L.syncedBodies = bodiesVersion;
  L.syncedOffset = A::Offset(c, L.builtScale);
}

void PhysicsWorld::Impl::SyncColliderNow(Collider& c) {
  auto& L = A::Link(c);
  const GameObject& go = c.gameObject();
  const Transform& t = go.transform();
  Rigidbody* desired = BodyFor(c);
  const Vector3 scale = Collider::AbsScale(t);
  if (L.shapeStale || desired != L.body || c.isTrigger != L.builtTrigger || A::ShapeChanged(c) ||
      !NearlyEqual(scale, L.builtScale, 1e-6f)) {
    Detach(c);
    Attach(c, desired);
    return;
  }
  if (!L.shape) return;
  if (go.layer() != L.builtLayer) {
    L.builtLayer = go.layer();
    if (L.inCompound) A::Link(*L.body).structureDirty = true;
    else if (L.object) Refilter(L.object);
  }
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  const Vector3 offset = A::Offset(c, scale);
  if (!L.body) {
    if (p == L.lastPosition && q == L.lastRotation && offset == L.localPosition) return;
    L.lastPosition = p;
    L.lastRotation = q;
    L.localPosition = offset;
    WakeAround(L.object);
    L.object->setWorldTransform(ToBt(p + q * offset, q));
    dynamics.updateSingleAabb(L.object);
    WakeAround(L.object);
    return;
  }
  const Transform& bt = L.body->transform();
  const Quaternion inv = glm::inverse(bt.rotation());
  const Vector3 localP = inv * (p + q * offset - bt.position());
  const Quaternion localQ = glm::normalize(inv * q);
  if (NearlyEqual(localP, L.localPosition) && NearlyEqual(localQ, L.localRotation)) return;
  L.localPosition = localP;
  L.localRotation = localQ;
  if (L.inCompound) A::Link(*L.body).posesDirty = true;
}

// Creates and adds the collider's own object. The caller keeps the pointer in the link, and Detach
// removes and deletes it.
btCollisionObject* PhysicsWorld::Impl::MakeObject(Collider& c, const btTransform& pose, bool follower) {
  auto& L = A::Link(c);
  auto* o = new btCollisionObject();
  o->setCollisionShape(L.shape);
  o->setWorldTransform(pose);
  o->setInterpolationWorldTransform(pose);
  o->setUserPointer(&c);
  o->setUserIndex(kColliderObject);
  int flags = o->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Triggers still report contacts but don't push anything.
  if (L.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  // Static objects are only revisited when they move; followers move with
  // their body every step.
  o->forceActivationState(follower ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  dynamics.addCollisionObject(o);
  return o;
}

// Expects a detached collider, since the shape and object pointers are overwritten. The built
// values recorded here are what SyncCollider later compares against.
void PhysicsWorld::Impl::Attach(Collider& c, Rigidbody* body) {
  auto& L = A::Link(c);
  const Transform& t = c.transform();
  const Vector3 scale = Collider::AbsScale(t);
  L.builtScale = scale;
  L.builtTrigger = c.isTrigger;
  L.builtLayer = c.gameObject().layer();
  L.shapeStale = false;
  L.body = body;
  L.shape = A::Build(c, scale);
  // With no shape there is nothing to add. As shapeStale is already false, the build isn't tried
  // again until one of the compared values changes.
  if (!L.shape) return;
  L.shape->setUserPointer(&c);
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  const Vector3 offset = A::Offset(c, scale);
  L.lastPosition = p;
  L.lastRotation = q;
  if (!body) {
    L.localPosition = offset;
    L.object = MakeObject(c, ToBt(p + q * offset, q), false);
    WakeAround(L.object);
    return;
  }
  auto& B = A::Link(*body);
  const Transform& bt = body->transform();
  const Quaternion inv = glm::inverse(bt.rotation());
  L.localPosition = inv * (p + q * offset - bt.position());
  L.localRotation = glm::normalize(inv * q);
  B.colliders.push_back(&c);
  // Solid convex shapes join the body's compound and count towards its mass. Triggers and concave
  // shapes get a separate object that follows the body; being a trigger is a flag on a whole
  // object, so it can't apply to one child.
  if (!c.isTrigger && !A::Concave(c)) {
    L.inCompound = true;
    B.structureDirty = true;
  } else {
    L.object = MakeObject(c, ObjectPoseOf(*body) * ToBt(L.localPosition, L.localRotation), true);
  }
}

void PhysicsWorld::Impl::Detach(Collider& c) {
  auto& L = A::Link(c);
  if (L.body) {
    auto& B = A::Link(*L.body);
    if (L.inCompound) {
      // Counts down because Bullet fills the gap with the last child, which has already been
      // checked by then. The shape must leave the compound before it is deleted below.
      for (int i = B.compound->getNumChildShapes() - 1; i >= 0; --i)
        if (B.compound->getChildShape(i) == L.shape) B.compound->removeChildShapeByIndex(i);
      B.structureDirty = true;
    }
    B.colliders.erase(std::remove(B.colliders.begin(), B.colliders.end(), &c), B.colliders.end());
  }
  if (L.object) {
    // Wakes the neighbours while the object still has its shape and pose, so that bodies resting
    // on it start to fall.
    WakeAround(L.object);
    dynamics.removeCollisionObject(L.object);
    delete L.object;
    L.object = nullptr;
  }
  delete L.shape;
  L.shape = nullptr;
  L.body = nullptr;
  L.inCompound = false;
  L.shapeStale = true;
}

void PhysicsWorld::Impl::RebuildBody(Rigidbody& b, bool structure) {
  auto& L = A::Link(b);
  btRigidBody& rb = *L.body;
  btCompoundShape& comp = *L.compound;
  // Must be read before L.com changes, because the old centre of mass is what turns the Bullet
  // pose back into the object's pose.
  const btTransform objectPose = ObjectPoseOf(b);
  // Centre of mass: the volume-weighted centre of the solid colliders.
  float total = 0;
  Vector3 sum(0);
  for (Collider* c : L.colliders) {
    const auto& C = A::Link(*c);
    if (!C.inCompound) continue;
    const float v = A::Volume(*c, C.builtScale);
    sum += C.localPosition * v;
    total += v;
  }
  // Volumes 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3. Without solid colliders the centre is the
  // object's origin.
  L.com = total > 0 ? sum / total : Vector3(0);
  const uint32_t oldBits = L.layerBits;
  L.layerBits = 0;
  if (structure) {
    while (comp.getNumChildShapes() > 0) comp.removeChildShapeByIndex(comp.getNumChildShapes() - 1);
    for (Collider* c : L.colliders) {
      const auto& C = A::Link(*c);
      if (!C.inCompound) continue;
      comp.addChildShape(ToBt(C.localPosition - L.com, C.localRotation), C.shape);
      L.layerBits |= 1u << (C.builtLayer & 31);
    }
  } else {
    for (int i = 0; i < comp.getNumChildShapes(); ++i) {
      auto* c = static_cast<Collider*>(comp.getChildShape(i)->getUserPointer());
      const auto& C = A::Link(*c);
      // False puts off the bounds update, which is then done once after the loop and not for each
      // child.
      comp.updateChildTransform(i, ToBt(C.localPosition - L.com, C.localRotation), false);
      L.layerBits |= 1u << (C.builtLayer & 31);
    }
    comp.recalculateLocalAabb();
  }
  if (!L.appliedKinematic) {
    btVector3 inertia(0, 0, 0);
    if (comp.getNumChildShapes() > 0) comp.calculateLocalInertia(L.appliedMass, inertia);
    rb.setMassProps(L.appliedMass, inertia);
    rb.updateInertiaTensor();
    rb.activate(true);
  }
  // The object stays where it was and only the reference point moves: at (0, 4, 0), unturned, with
  // com going from 0 to (0, 1, 0), the Bullet pose becomes (0, 5, 0).
  const btTransform pose = objectPose * Shift(L.com);
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  if (rb.isInWorld()) {
    dynamics.updateSingleAabb(&rb);
    if (L.layerBits != oldBits) Refilter(&rb);
  }
  L.structureDirty = false;
  L.posesDirty = false;
}

void PhysicsWorld::Impl::PlaceFollowers(Rigidbody& b) {
  auto& L = A::Link(b);
  bool any = false;
  for (Collider* c : L.colliders)
    if (A::Link(*c).object) any = true;
  // Bodies without followers skip the pose computation.
  if (!any) return;
  const btTransform pose = ObjectPoseOf(b);
  for (Collider* c : L.colliders) {
    auto& C = A::Link(*c);
    if (!C.object) continue;
    C.object->setWorldTransform(pose * ToBt(C.localPosition, C.localRotation));
    dynamics.updateSingleAabb(C.object);
  }
}

void PhysicsWorld::Impl::Refilter(btCollisionObject* o) {
  // Pairs are filtered when they form; forming them again applies new rules.
  if (!o || !o->getBroadphaseHandle()) return;
  if (btRigidBody* rb = btRigidBody::upcast(o)) {
    dynamics.removeRigidBody(rb);
    dynamics.addRigidBody(rb);
  } else {
    // The activation state is carried over, so followers stay awake and static objects stay
    // asleep.
    const int state = o->getActivationState();
    dynamics.removeCollisionObject(o);
    dynamics.addCollisionObject(o);
    o->forceActivationState(state);
  }
  WakeAround(o);
}

// Takes a set of layers as bits, for example 36 for layers 2 and 5. Colliders in a compound have
// no object of their own and are covered by the loop over bodies.
void PhysicsWorld::Impl::RefilterLayers(uint32_t layerBits) {
  for (Collider* c : colliders) {
    auto& L = A::Link(*c);
    if (L.object && (layerBits & (1u << (L.builtLayer & 31)))) Refilter(L.object);
  }
  for (Rigidbody* b : bodies)
    if (A::Link(*b).layerBits & layerBits) Refilter(A::Link(*b).body);
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject* o) {
  if (noSleepers || !o || !o->getCollisionShape()) return;
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (btRigidBody* rb = btRigidBody::upcast(obj))
        if (!rb->isStaticOrKinematicObject() && !rb->isActive()) rb->activate(true);
      return true;
    }
  } waker;
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  const btVector3 pad(kContactOffset, kContactOffset, kContactOffset);
  broadphase.aabbTest(lo - pad, hi + pad, waker);
}

void PhysicsWorld::Impl::WriteBack() {
  // Parents before children, so a child's pose is not undone by its parent's.
  writeOrder.clear();
  for (Rigidbody* b : bodies) {
    auto& L = A::Link(*b);
    if (!(L.moved || (!L.appliedKinematic && L.body->isActive()))) continue;
    int depth = 0;
    for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
    writeOrder.emplace_back(depth, b);
  }
  std::sort(writeOrder.begin(), writeOrder.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : A::Link(*x.second).index < A::Link(*y.second).index;
  });
  for (auto& [depth, b] : writeOrder) {
    auto& L = A::Link(*b);
    const btTransform pose = ObjectPoseOf(*b);
    Transform& t = b->transform();
    t.SetPosition(FromBt(pose.getOrigin()));
    t.SetRotation(FromBt(pose.getRotation()));
    L.lastPosition = t.position();
    L.lastRotation = t.rotation();
    L.moved = false;
    PlaceFollowers(*b);
    KeepInBounds(*b);
  }
}

}  // namespace engine
