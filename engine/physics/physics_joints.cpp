// Joints in the simulation: linked when both bodies take part, relinked when
// a body's centre of mass or the joint's set-up changes, let go when a body
// leaves or the joint breaks.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/trace_kinds.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
using A = PhysicsAccess;
constexpr int kJointSolverIterations = 40;
}  // namespace

void PhysicsWorld::Register(Joint& j) {
  auto& L = A::Link(j);
  if (L.world) return;
  L.world = this;
  L.index = impl_->joints.size();
  impl_->joints.push_back(&j);
  impl_->syncPending = true;
}

void PhysicsWorld::Unregister(Joint& j) {
  auto& L = A::Link(j);
  if (L.world != this) return;
  impl_->UnlinkJoint(j);
  SwapRemove(impl_->joints, L.index);
  L.world = nullptr;
}

namespace {
// What a joint would link now: its own body and the connected one (null for
// the world). False when it cannot be in force.
bool Partners(const PhysicsWorld::Impl& m, Joint& j, Rigidbody*& a, Rigidbody*& b) {
  if (j.broken()) return false;
  auto it = m.bodyOf.find(&j.gameObject());
  if (it == m.bodyOf.end()) return false;
  a = it->second;
  b = j.connectedBody.get();
  if (j.connectedBody.rawIndex() != 0 && !b) return false;  // the connected body is gone
  if (b && A::Link(*b).world != m.self) return false;       // disabled or inactive
  return b != a;
}
}  // namespace

bool PhysicsWorld::Impl::LinkJoint(Joint& j) {
  auto& L = A::Link(j);
  Rigidbody* a = nullptr;
  Rigidbody* b = nullptr;
  if (!Partners(*this, j, a, b)) return false;
  if (!L.framed || L.bodyA != a || L.bodyB != b) {
    // The joint frame in world space, then relative to each object.
    const Transform& t = j.transform();
    const Vector3 anchor = t.TransformPoint(j.anchor);
    const Quaternion frame = glm::normalize(t.rotation() * A::LocalFrame(j));
    const btTransform poseA = ObjectPoseOf(*a);
    const Quaternion qa = FromBt(poseA.getRotation());
    L.posA = glm::inverse(qa) * (anchor - FromBt(poseA.getOrigin()));
    L.rotA = glm::normalize(glm::inverse(qa) * frame);
    if (b) {
      const btTransform poseB = ObjectPoseOf(*b);
      const Quaternion qb = FromBt(poseB.getRotation());
      L.posB = glm::inverse(qb) * (anchor - FromBt(poseB.getOrigin()));
      L.rotB = glm::normalize(glm::inverse(qb) * frame);
    } else {
      L.posB = anchor;
      L.rotB = frame;
    }
    L.framed = true;
  }
  L.bodyA = a;
  L.bodyB = b;
  L.comA = A::Link(*a).com;
  L.comB = b ? A::Link(*b).com : Vector3(0);
  L.twistMiddle = A::TwistMiddle(j);
  L.collide = j.enableCollision;
  // Bullet measures the twist of the connected body against the joint's
  // own; turning the own frame against the middle centres the range.
  const Quaternion middle = AngleAxis(-L.twistMiddle, Vector3(1, 0, 0));
  const btTransform frameA = Shift(-L.comA) * ToBt(L.posA, L.rotA * middle);
  const btTransform frameB = Shift(-L.comB) * ToBt(L.posB, L.rotB);
  btRigidBody& ra = A::Bullet(*a);
  btRigidBody& rb = b ? A::Bullet(*b) : btTypedConstraint::getFixedBody();
  L.constraint = A::Build(j, ra, rb, frameA, frameB);
  // Chains of joints (ragdolls) lying on the ground need more solver
  // passes than contacts do, or their limbs keep trembling.
  L.constraint->setOverrideNumSolverIterations(kJointSolverIterations);
  dynamics.addConstraint(L.constraint, !j.enableCollision);
  ra.activate(true);
  if (b) rb.activate(true);
  return true;
}

void PhysicsWorld::Impl::UnlinkJoint(Joint& j) {
  auto& L = A::Link(j);
  if (!L.constraint) return;
  dynamics.removeConstraint(L.constraint);
  L.constraint->getRigidBodyA().activate(true);
  if (L.bodyB) L.constraint->getRigidBodyB().activate(true);
  delete L.constraint;
  L.constraint = nullptr;
}

void PhysicsWorld::Impl::DropJointsOf(const Rigidbody& body) {
  // The body leaves the simulation (and may be about to be deleted): its
  // joints let go, and take their frames afresh when they link again.
  for (Joint* j : joints) {
    auto& L = A::Link(*j);
    if (L.bodyA != &body && L.bodyB != &body) continue;
    UnlinkJoint(*j);
    L.framed = false;
    L.bodyA = L.bodyB = nullptr;
  }
}

void PhysicsWorld::Impl::SyncJoints() {
  for (Joint* j : joints) {
    auto& L = A::Link(*j);
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
    const bool wanted = Partners(*this, *j, a, b);
    if (L.constraint) {
      const bool same = wanted && a == L.bodyA && b == L.bodyB && A::Link(*a).com == L.comA &&
                        (!b || A::Link(*b).com == L.comB) && A::TwistMiddle(*j) == L.twistMiddle &&
                        j->enableCollision == L.collide;
      if (!same) UnlinkJoint(*j);
    }
    if (!L.constraint && wanted) LinkJoint(*j);
    if (!L.constraint) continue;
    A::ApplyLimits(*j, *L.constraint);
    // Bullet breaks on the impulse of one step.
    L.constraint->setBreakingImpulseThreshold(std::isfinite(j->breakForce) ? std::max(0.0f, j->breakForce) * stepLength
                                                                            : SIMD_INFINITY);
  }
}

void PhysicsWorld::Impl::CheckBreaks() {
  brokenJoints.clear();
  for (Joint* j : joints) {
    auto& L = A::Link(*j);
    if (L.constraint && !L.constraint->isEnabled()) brokenJoints.emplace_back(j);
  }
  for (Ref<Joint>& r : brokenJoints) {
    Joint* j = r.get();
    if (!j || j->broken()) continue;
    UnlinkJoint(*j);
    A::MarkBroken(*j);
    if (trace::On()) trace::Emit(kinds::JointBreak, {{"object", j->gameObject().name}, {"force", j->breakForce}});
    j->gameObject().SendMessage("OnJointBreak", j->breakForce);
    if (Joint* still = r.get()) world.Destroy(still);
  }
}

}  // namespace engine
