/*
 * Registers joints with the physics world while they are enabled and supplies the Bullet
 * constraint for each kind. The base class handles joining and leaving; the derived classes
 * provide the constraint, its limits and the local frame it works in. The character joint sets its
 * limits while building, through the same method that can update them later.
 */
#include "engine/physics/joint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
// The casts turn pointers to Joint members into pointers to members of T, the type whose builder
// is being filled.
template <class T>
TypeBuilder<T>& ReflectJointFields(TypeBuilder<T>& t) {
  return t.field("connectedBody", static_cast<Ref<Rigidbody> T::*>(&Joint::connectedBody))
      .field("anchor", static_cast<Vector3 T::*>(&Joint::anchor))
      .field("breakForce", static_cast<float T::*>(&Joint::breakForce))
      .field("enableCollision", static_cast<bool T::*>(&Joint::enableCollision));
}

float Radians(float degrees) { return degrees * 3.14159265358979f / 180.0f; }
}  // namespace

Joint::~Joint() {
  if (link_.world) link_.world->Unregister(*this);
}

void Joint::OnEnable() { PhysicsWorld::Of(world()).Register(*this); }

void Joint::OnDisable() {
  if (link_.world) link_.world->Unregister(*this);
}

// ---- character joint ------------------------------------------------------

void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& t) {
  ReflectJointFields(t)
      .field("axis", &CharacterJoint::axis)
      .field("swingAxis", &CharacterJoint::swingAxis)
      .field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
      .field("highTwistLimit", &CharacterJoint::highTwistLimit)
      .field("swing1Limit", &CharacterJoint::swing1Limit)
      .field("swing2Limit", &CharacterJoint::swing2Limit);
}

Quaternion CharacterJoint::LocalFrame() const {
  // Bullet twists about the frame's x axis and swings about z (swing 1) and
  // y (swing 2).
  Vector3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(1, 0, 0);
  // Removes the part of swingAxis that lies along the twist axis, so the frame is perpendicular
  // even when the two fields are not.
  Vector3 z = swingAxis - x * glm::dot(swingAxis, x);
  // A swing axis that is zero or parallel to the twist axis leaves nothing to normalise. Any
  // perpendicular will do then; X replaces Y as the helper when the twist axis is close to Y,
  // where the cross product would vanish.
  if (glm::length(z) < 1e-6f) z = std::fabs(x.y) < 0.9f ? glm::cross(x, Vector3(0, 1, 0)) : glm::cross(x, Vector3(1, 0, 0));
  z = glm::normalize(z);
  // This order keeps the frame right-handed, which the conversion to a quaternion needs. The
  // default axes give x (1, 0, 0), z (0, 1, 0) and y (0, 0, -1).
  const Vector3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}

btTypedConstraint* CharacterJoint::Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                         const btTransform& frameB) {
  auto* c = new btConeTwistConstraint(a, b, frameA, frameB);
  ApplyLimits(*c);
  return c;
}

void CharacterJoint::ApplyLimits(btTypedConstraint& c) {
  // Bullet wants spans above a small minimum; a limit of 0 locks the axis.
  auto span = [](float degrees) { return std::max(Radians(std::clamp(degrees, 0.0f, 177.0f)), 1e-3f); };
  // Bullet's twist span is symmetric, so it gets half the range: limits of -20 and 70 give 45
  // degrees each way, around the middle of 25 that TwistMiddle reports. A high limit below the low
  // one counts as no range.
  const float twist = 0.5f * std::max(0.0f, highTwistLimit - lowTwistLimit);
  // The cast relies on Build, which makes a cone twist constraint for this joint.
  static_cast<btConeTwistConstraint&>(c).setLimit(span(swing1Limit), span(swing2Limit), span(twist));
}

// ---- fixed joint ----------------------------------------------------------

void FixedJoint::Reflect(TypeBuilder<FixedJoint>& t) { ReflectJointFields(t); }

btTypedConstraint* FixedJoint::Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                     const btTransform& frameB) {
  return new btFixedConstraint(a, b, frameA, frameB);
}

}  // namespace engine
