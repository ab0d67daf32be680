/*
 * Wraps a Bullet body that is made on first use and kept until the destructor, even while the
 * component is disabled. The public fields are plain values that reach Bullet only when the
 * PhysicsWorld applies them, and link_ records what was last applied. The force methods therefore
 * follow a fixed order: make sure the body is registered, apply the fields, check that it is
 * simulated, act, then wake it.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine {

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("freezeRotation", &Rigidbody::freezeRotation)
      .field("interpolation", &Rigidbody::interpolation)
      .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
      .field("sleepThreshold", &Rigidbody::sleepThreshold)
      .field("continuousCollision", &Rigidbody::continuousCollision);
}

Rigidbody::~Rigidbody() {
  // The world still points at the body, so it lets go first; the compound goes last because the
  // body uses it as its shape.
  if (link_.world) link_.world->Unregister(*this);
  delete link_.body;
  delete link_.compound;
}

btRigidBody& Rigidbody::Bullet() const {
  if (!link_.body) {
    link_.compound = new btCompoundShape(true, 0);
    // Bullet takes a mass of 0 as static, so the mass is kept just above it.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(mass, 1e-7f), nullptr, link_.compound);
    info.m_friction = 0.6f;
    link_.body = new btRigidBody(info);
    link_.body->setUserPointer(const_cast<Rigidbody*>(this));
    link_.body->setUserIndex(kBodyObject);
    // Otherwise adding the body to the world would overwrite its own gravity with the world's.
    link_.body->setFlags(link_.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    link_.body->setCollisionFlags(link_.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Drag is applied in PreTick instead.
    link_.body->setDamping(0, 0);
    link_.body->setWorldTransform(ToBt(transform().position(), transform().rotation()));
    link_.body->setInterpolationWorldTransform(link_.body->getWorldTransform());
  }
  return *link_.body;
}

bool Rigidbody::Live() const {
  // Registers an enabled body that has no world yet, so a force given that early is not lost.
  if (!link_.world && isActiveAndEnabled()) PhysicsWorld::Of(world()).Register(const_cast<Rigidbody&>(*this));
  return link_.world != nullptr;
}

// Looks at the kinematic state last applied, not the field, so callers apply the fields first.
bool Rigidbody::Simulated() const { return link_.world && !link_.appliedKinematic; }

void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).Register(*this); }

void Rigidbody::OnDisable() {
  if (link_.world) link_.world->Unregister(*this);
}

// ---- state ----------------------------------------------------------------

Vector3 Rigidbody::velocity() const { return FromBt(Bullet().getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& v) {
  if (isKinematic) return;
  btRigidBody& b = Bullet();
  b.setLinearVelocity(ToBt(v));
  // Setting zero does not wake a sleeping body.
  if (v != Vector3(0)) b.activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(Bullet().getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (isKinematic) return;
  btRigidBody& b = Bullet();
  b.setAngularVelocity(freezeRotation ? btVector3(0, 0, 0) : ToBt(w));
  if (w != Vector3(0) && !freezeRotation) b.activate(true);
}

Vector3 Rigidbody::position() const {
  if (!link_.world) return transform().position();
  // Also picks up a transform moved since the last sync, so the answer is the simulated pose at
  // its newest.
  link_.world->ApplyBodyFields(const_cast<Rigidbody&>(*this));
  return FromBt(link_.world->impl().ObjectPoseOf(*this).getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!link_.world) return transform().rotation();
  link_.world->ApplyBodyFields(const_cast<Rigidbody&>(*this));
  return FromBt(link_.world->impl().ObjectPoseOf(*this).getRotation());
}

void Rigidbody::SetPosition(const Vector3& p) {
  transform().SetPosition(p);
  if (link_.world) link_.world->TeleportBody(*this, transform().position(), transform().rotation());
}

void Rigidbody::SetRotation(const Quaternion& q) {
  transform().SetRotation(q);
  if (link_.world) link_.world->TeleportBody(*this, transform().position(), transform().rotation());
}

void Rigidbody::MovePosition(const Vector3& p) {
  // Only a registered kinematic body keeps the target for later; others jump there at once.
  if (!link_.world || !isKinematic) return SetPosition(p);
  // The first move call fills in the other half with the current pose. A MoveRotation that follows
  // finds hasMove set and keeps this position target.
  if (!link_.hasMove) link_.moveRotation = rotation();
  link_.hasMove = true;
  link_.movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!link_.world || !isKinematic) return SetRotation(q);
  if (!link_.hasMove) link_.movePosition = position();
  link_.hasMove = true;
  link_.moveRotation = glm::normalize(q);
}

// An offset from the object's origin in world axes, not a point in the world.
Vector3 Rigidbody::centerOfMass() const { return rotation() * link_.com; }

Vector3 Rigidbody::worldCenterOfMass() const {
  if (!link_.world) return transform().position() + transform().rotation() * link_.com;
  return FromBt(Bullet().getCenterOfMassPosition());
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  btRigidBody& b = Bullet();
  // Adds the spin's share: moving at (1,0,0) and spinning at (0,0,2), a point (0,1,0) from the
  // centre of mass moves at (-1,0,0).
  return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const {
  return link_.body && link_.body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  // A threshold of 0 or less keeps the body from being put to sleep here.
  if (!Simulated() || sleepThreshold <= 0) return;
  btRigidBody& b = Bullet();
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (link_.body) link_.body->activate(true);
}

// ---- forces ---------------------------------------------------------------
// Forces only act on a body that is being simulated (enabled, active and
// not kinematic); the fields are applied first so a mass set this frame
// counts.

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!Live()) return;
  // May change both appliedMass and the kinematic state, so it must run before the check and the
  // switch.
  link_.world->ApplyBodyFields(*this);
  if (!Simulated() || force == Vector3(0)) return;
  btRigidBody& b = Bullet();
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
    // Bullet divides by the mass again: 3 m/s^2 on 2 kg becomes 6 N. The applied mass is used
    // because it is the one Bullet has.
    case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * link_.appliedMass)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + ToBt(force)); break;
  }
  b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!Live()) return;
  link_.world->ApplyBodyFields(*this);
  if (!Simulated() || torque == Vector3(0) || freezeRotation) return;
  btRigidBody& b = Bullet();
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Acceleration: {
      const btMatrix3x3& inv = b.getInvInertiaTensorWorld();
      // Inverting the inverse inertia gives the inertia, and inertia times angular acceleration is
      // the torque: 2 times 3 gives 6. A determinant of 0 means some axis cannot turn, so there is
      // no inverse and nothing is applied.
      if (inv.determinant() != 0) b.applyTorque(inv.inverse() * t);
      break;
    }
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    // The angular factor removes the change on locked axes.
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
  }
  b.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (!Live()) return;
  link_.world->ApplyBodyFields(*this);
  if (!Simulated() || force == Vector3(0)) return;
  btRigidBody& b = Bullet();
  // Measured from the centre of mass, so an off-centre push also spins the body: 10 N at a right
  // angle, 0.5 m out, gives 5 N*m.
  const btVector3 rel = ToBt(position) - b.getCenterOfMassPosition();
  const float m = link_.appliedMass;
  switch (mode) {
    case ForceMode::Force: b.applyForce(ToBt(force), rel); break;
    case ForceMode::Acceleration: b.applyForce(ToBt(force * m), rel); break;
    case ForceMode::Impulse: b.applyImpulse(ToBt(force), rel); break;
    // Goes through an impulse scaled by mass, so that the spin changes as well as the velocity.
    case ForceMode::VelocityChange: b.applyImpulse(ToBt(force * m), rel); break;
  }
  b.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (!Live()) return;
  link_.world->ApplyBodyFields(*this);
  if (!Simulated()) return;
  btRigidBody& b = Bullet();
  btVector3 lo, hi;
  b.getAabb(lo, hi);
  // The point of the body's world bounding box nearest to the explosion.
  Vector3 at = glm::clamp(explosionPosition, FromBt(lo), FromBt(hi));
  const float distance = glm::length(at - explosionPosition);
  if (radius > 0 && distance > radius) return;
  // An explosion inside the box clamps to itself and leaves no direction, so the push goes through
  // the centre of mass.
  if (distance < 1e-6f) at = FromBt(b.getCenterOfMassPosition());
  // Fades linearly: at 4 m of a 10 m radius, 0.6 of the force is left. A radius of 0 or less means
  // full force at any distance.
  const float falloff = radius > 0 ? 1 - distance / radius : 1;
  // Lowers the source for the direction only, not the falloff. A blast 4 m to the side with a
  // modifier of 3 pushes along (0.8, 0.6, 0).
  const Vector3 from = explosionPosition - Vector3(0, upwardsModifier, 0);
  Vector3 dir = at - from;
  const float len = glm::length(dir);
  // Pushes straight up when the two points coincide.
  dir = len > 1e-6f ? dir / len : Vector3(0, 1, 0);
  AddForceAtPosition(dir * (explosionForce * falloff), at, mode);
}

}  // namespace engine
