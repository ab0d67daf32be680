#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
// The last world asked for, so the static queries need no search.
const World* cachedWorld = nullptr;
// Set and cleared together with cachedWorld; Find trusts the pair only when both match.
PhysicsWorld* cachedPhysics = nullptr;

using A = PhysicsAccess;

// Bullet passes its callbacks nothing but the world, so the Impl travels in the world's user info.
void PreTickThunk(btDynamicsWorld* w, btScalar dt) {
  static_cast<PhysicsWorld::Impl*>(w->getWorldUserInfo())->PreTick(dt);
}
void PostTickThunk(btDynamicsWorld* w, btScalar dt) {
  static_cast<PhysicsWorld::Impl*>(w->getWorldUserInfo())->PostTick(dt);
}
}  // namespace

void InstallPhysicsCallbacks();  // physics_filter.cpp
void InstallBulletMemoryPool();  // bullet_memory.cpp

namespace {
// Before main: every Bullet allocation of the process comes from the pool.
const bool bulletMemoryPooled = (InstallBulletMemoryPool(), true);
}  // namespace

// ---- life -----------------------------------------------------------------

PhysicsWorld::Impl::Impl(World& w)
    : world(w), dispatcher(&config), dynamics(&dispatcher, &broadphase, &solver, &config) {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
  dynamics.setGravity(btVector3(0, 0, 0));  // every body gets its own (useGravity)
  dynamics.setForceUpdateAllAabbs(false);   // static objects are updated when they move
  dynamics.getSolverInfo().m_splitImpulse = 1;
  // The last argument selects the callback before the step (true) or after it (false). Both calls
  // store the user info in the same slot, so they must pass the same pointer.
  dynamics.setInternalTickCallback(PreTickThunk, this, true);
  dynamics.setInternalTickCallback(PostTickThunk, this, false);
  InstallPhysicsCallbacks();
}

PhysicsWorld::Impl::~Impl() {
  // The components outlive the simulation when a world is torn down: let
  // go of every Bullet object they have in it, joints first.
  for (Joint* j : joints) {
    UnlinkJoint(*j);
    A::Link(*j).world = nullptr;
  }
  for (Rigidbody* b : bodies) {
    auto& L = A::Link(*b);
    // The Bullet body is only taken out here; the Rigidbody deletes it in its own destructor.
    if (L.body && L.body->isInWorld()) dynamics.removeRigidBody(L.body);
    // Children go from the last index down, so no removal moves another child.
    while (L.compound && L.compound->getNumChildShapes() > 0)
      L.compound->removeChildShapeByIndex(L.compound->getNumChildShapes() - 1);
    L.colliders.clear();
    // With the link cleared, a component destroyed later does not call Unregister on a dead world.
    L.world = nullptr;
    L.applied = false;
  }
  for (Collider* c : colliders) {
    auto& L = A::Link(*c);
    if (L.object) dynamics.removeCollisionObject(L.object);
    delete L.object;
    L.object = nullptr;
    L.world = nullptr;
    L.body = nullptr;
    L.inCompound = false;
    L.shapeStale = true;
  }
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) { impl_->self = this; }

PhysicsWorld::~PhysicsWorld() {
  // Without this, a new World at the same address would match the cache and get a dangling
  // pointer.
  if (cachedPhysics == this) {
    cachedPhysics = nullptr;
    cachedWorld = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (PhysicsWorld* p = Find(world)) return *p;
  // The World takes ownership, so the raw pointer is read before the move.
  auto owned = std::make_unique<PhysicsWorld>(world);
  PhysicsWorld* p = owned.get();
  world.AddSystem(std::move(owned));
  cachedWorld = &world;
  cachedPhysics = p;
  return *p;
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
  if (cachedWorld == &world && cachedPhysics) return cachedPhysics;
  PhysicsWorld* p = world.GetSystem<PhysicsWorld>();
  // A miss is not cached, so a simulation made later is still found.
  if (p) {
    cachedWorld = &world;
    cachedPhysics = p;
  }
  return p;
}

// ---- settings -------------------------------------------------------------

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(const Vector3& g) {
  impl_->gravity = g;
  // Applies from the next step; bodies at rest must notice.
  for (Rigidbody* b : impl_->bodies)
    if (b->useGravity && A::Link(*b).body) A::Link(*b).body->activate(true);
}
bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

// ---- frame ----------------------------------------------------------------

void PhysicsWorld::BeginFrame() {
  // Queries in a frame without a step still see last frame's moves; a frame
  // with a step syncs at the step (the Start calls before it see the state
  // of the last sync).
  const TimeState& t = impl_->world.time();
  // Predicts whether this frame reaches a step. With a step of 0.02 and 0.015 accumulated, a frame
  // of 0.004 gives 0.019 and syncs here, while 0.005 gives 0.020 and leaves it to FixedStep. The
  // 1e-6 absorbs rounding.
  const bool steps = t.timeScale > 0 && t.fixedDeltaTime > 0 && t.accumulator + t.deltaTime + 1e-6 >= t.fixedDeltaTime;
  if (!steps) impl_->Sync();
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  m.stepLength = dt;
  m.Sync();
  for (Rigidbody* b : m.bodies)
    if (b->interpolation != RigidbodyInterpolation::None) {
      // Taken after the sync and before the step, so a teleport is not blended from the old place.
      auto& L = A::Link(*b);
      const btTransform pose = m.ObjectPoseOf(*b);
      L.prevPosition = FromBt(pose.getOrigin());
      L.prevRotation = FromBt(pose.getRotation());
    }
  // Zero substeps make Bullet advance once by exactly dt, without an accumulator of its own.
  m.dynamics.stepSimulation(dt, 0, dt);
  ++m.steps;
  // Poses are written before Deliver, so contact callbacks see the transforms of this step.
  m.WriteBack();
  m.CheckBreaks();
  m.contacts.Deliver(m.world);
}

void PhysicsWorld::LateFrame() {
  // Interpolated bodies show a pose between the last two steps.
  Impl& m = *impl_;
  const TimeState& t = m.world.time();
  if (t.fixedDeltaTime <= 0) return;
  // The share of a step left over: 0.005 accumulated of 0.02 gives 0.25, a quarter of the way from
  // the previous pose to the current one.
  const float alpha = std::clamp(static_cast<float>(t.accumulator / t.fixedDeltaTime), 0.0f, 1.0f);
  for (Rigidbody* b : m.bodies) {
    auto& L = A::Link(*b);
    if (b->interpolation == RigidbodyInterpolation::None || L.appliedKinematic) continue;
    const btTransform pose = m.ObjectPoseOf(*b);
    Vector3 p = FromBt(pose.getOrigin());
    Quaternion q = FromBt(pose.getRotation());
    if (b->interpolation == RigidbodyInterpolation::Interpolate) {
      p = glm::mix(L.prevPosition, p, alpha);
      q = Slerp(L.prevRotation, q, alpha);
    } else {
      // Runs ahead of the last step by the leftover time: 4 m/s with 0.005 s left adds 0.02 m.
      p += b->velocity() * (alpha * t.fixedDeltaTime);
    }
    Transform& tr = b->transform();
    tr.SetPosition(p);
    tr.SetRotation(q);
    // Read back from the transform, so the exact comparison with the last pose finds no move.
    // Otherwise the displayed pose would be taken for a teleport and fed into the simulation.
    L.lastPosition = tr.position();
    L.lastRotation = tr.rotation();
  }
}

void PhysicsWorld::Impl::PreTick(float dt) {
  for (Rigidbody* b : bodies) {
    auto& L = A::Link(*b);
    btRigidBody* rb = L.body;
    if (L.appliedKinematic || !rb->isActive()) continue;
    // Start point of the sweep that PostTick makes for this body.
    if (b->continuousCollision) L.sweepFrom = FromBt(rb->getCenterOfMassPosition());
    // Dividing instead of subtracting keeps strong drag from reversing the motion: drag 5 at 0.02
    // s scales by 1 / 1.1, about 0.91.
    if (b->drag > 0) rb->setLinearVelocity(rb->getLinearVelocity() * (1 / (1 + dt * b->drag)));
    if (b->angularDrag > 0) rb->setAngularVelocity(rb->getAngularVelocity() * (1 / (1 + dt * b->angularDrag)));
    const btScalar w = rb->getAngularVelocity().length();
    // Scales the spin and keeps its axis: 14 rad/s with a limit of 7 is halved. A negative limit
    // counts as 0.
    if (w > b->maxAngularVelocity && w > 0)
      rb->setAngularVelocity(rb->getAngularVelocity() * (std::max(0.0f, b->maxAngularVelocity) / w));
  }
}

void PhysicsWorld::Impl::PostTick(float dt) {
  for (Rigidbody* b : bodies) {
    btRigidBody* rb = A::Link(*b).body;
    const btScalar w = rb->getAngularVelocity().length();
    if (w > b->maxAngularVelocity && w > 0)
      rb->setAngularVelocity(rb->getAngularVelocity() * (std::max(0.0f, b->maxAngularVelocity) / w));
    if (b->continuousCollision && !A::Link(*b).appliedKinematic && rb->isActive()) SweepContinuous(*b);
    Settle(*b, dt);
  }
  contacts.Gather(dispatcher, *this);
}

void PhysicsWorld::Impl::Settle(Rigidbody& b, float dt) {
  // Bullet puts a body to sleep (with everything touching it) after 2 s
  // below its thresholds, and one step's jolt starts the 2 s over: the
  // joints of a ragdoll lying still pop now and then, and it never slept.
  // Speeds averaged over a second tell a twitch from motion; 2 s of
  // averaged rest hand the body to Bullet's deactivation.
  auto& L = A::Link(b);
  btRigidBody& rb = *L.body;
  const int state = rb.getActivationState();
  if (L.appliedKinematic || state == DISABLE_DEACTIVATION || !rb.isActive()) {
    L.restV2 = L.restW2 = L.restTime = 0;
    return;
  }
  const float k = std::min(1.0f, dt / kRestAverageSeconds);
  L.restV2 += (rb.getLinearVelocity().length2() - L.restV2) * k;
  L.restW2 += (rb.getAngularVelocity().length2() - L.restW2) * k;
  const float lin = rb.getLinearSleepingThreshold(), ang = rb.getAngularSleepingThreshold();
  if (L.restV2 < lin * lin && L.restW2 < ang * ang) L.restTime += dt;
  else L.restTime = 0;
  if (L.restTime > kRestSeconds && state != WANTS_DEACTIVATION) rb.setActivationState(WANTS_DEACTIVATION);
}

// ---- registration ---------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  impl_->syncPending = true;
  auto& L = A::Link(c);
  if (L.world) return;
  L.world = this;
  // The position in the list, which lets SwapRemove take the entry out without a search.
  L.index = impl_->colliders.size();
  impl_->colliders.push_back(&c);
  L.shapeStale = true;
  L.body = nullptr;
  L.inCompound = false;
  impl_->SyncCollider(c);
  impl_->FinishBodies();
}

void PhysicsWorld::Unregister(Collider& c) {
  impl_->syncPending = true;
  auto& L = A::Link(c);
  if (L.world != this) return;
  impl_->Detach(c);
  SwapRemove(impl_->colliders, L.index);
  L.world = nullptr;
  impl_->FinishBodies();
}

void PhysicsWorld::Register(Rigidbody& b) {
  impl_->syncPending = true;
  Impl& m = *impl_;
  auto& L = A::Link(b);
  if (L.world) return;
  btRigidBody& rb = A::Bullet(b);
  L.world = this;
  L.index = m.bodies.size();
  m.bodies.push_back(&b);
  m.bodyOf[&b.gameObject()] = &b;
  ++m.bodiesVersion;
  m.ApplyFields(b);
  const Transform& t = b.transform();
  L.lastPosition = t.position();
  L.lastRotation = t.rotation();
  const btTransform pose = ToBt(L.lastPosition, L.lastRotation) * Shift(L.com);
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  m.dynamics.addRigidBody(&rb);
  L.structureDirty = true;
  // Colliders below take this body (those already registered move over).
  m.scratchColliders.clear();
  b.gameObject().GetComponentsInChildren<Collider>(m.scratchColliders, false);
  for (Collider* c : m.scratchColliders)
    if (A::Link(*c).world == this) m.SyncCollider(*c);
  m.FinishBodies();
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  impl_->syncPending = true;
  Impl& m = *impl_;
  auto& L = A::Link(b);
  if (L.world != this) return;
  m.DropJointsOf(b);
  m.scratchColliders = L.colliders;
  for (Collider* c : m.scratchColliders) m.Detach(*c);
  m.bodyOf.erase(&b.gameObject());
  ++m.bodiesVersion;
  SwapRemove(m.bodies, L.index);
  m.WakeAround(L.body);
  m.dynamics.removeRigidBody(L.body);
  L.world = nullptr;
  // Colliders that stay active become static or join a body further up.
  for (Collider* c : m.scratchColliders)
    if (A::Link(*c).world == this && c->isActiveAndEnabled()) m.SyncCollider(*c);
  m.FinishBodies();
}

void PhysicsWorld::ApplyBodyFields(Rigidbody& b) {
  auto& L = A::Link(b);
  if (L.world != this) return;
  impl_->ApplyFields(b);
  // A transform set since the last sync is where the body is about to be.
  const Transform& t = b.transform();
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  // Exact comparison is enough, since the last pose was read from the same transform.
  if (p != L.lastPosition || q != L.lastRotation) impl_->Teleport(b, p, q);
}

void PhysicsWorld::TeleportBody(Rigidbody& b, const Vector3& position, const Quaternion& rotation) {
  if (A::Link(b).world == this) impl_->Teleport(b, position, rotation);
}

}  // namespace engine
