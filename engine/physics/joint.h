#pragma once
// Joints hold the body on their object to a connected body, or to the world
// when none is set. The joint's frame is taken when it first links (the
// object's pose at that moment, the anchor a point in the object's local
// space): the bodies keep the relative pose they had then, within the
// joint's limits.
//
// A joint needs a Rigidbody on its own object; it is in force while it is
// enabled on an active object and both bodies are simulated or kinematic
// (enabled, on active objects). Setting `connectedBody` or the limits of a
// linked joint applies from the next step.
//
// Breaking: a joint whose force exceeds `breakForce` (newtons, over a step)
// breaks: it lets go, its object gets the message "OnJointBreak" with the
// break force, and the joint component is destroyed at the end of the frame.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/physics/physics_types.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
 public:
  // Not a component type of its own: the base of the joint kinds.
  static constexpr const char* kTypeName = "Joint";

  ~Joint() override;

  Ref<Rigidbody> connectedBody;  // none: held to the world
  Vector3 anchor{0, 0, 0};       // in the object's local space
  float breakForce = kInfinity;
  bool enableCollision = false;  // the two bodies touch each other

  bool broken() const { return broken_; }
  // Linked in the simulation right now.
  bool linked() const { return link_.constraint != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Makes the Bullet constraint between `a` and `b` (b is the world's fixed
  // body when there is no connected body). Frames are in each body's own
  // frame (centre of mass).
  virtual btTypedConstraint* Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                   const btTransform& frameB) = 0;
  // Updates the limits of a built constraint from the fields.
  virtual void ApplyLimits(btTypedConstraint&) {}
  // The joint's axes in the object's local space (x: main axis).
  virtual Quaternion LocalFrame() const { return Quaternion(1, 0, 0, 0); }
  // Degrees about the frame's x axis by which the middle of the allowed
  // twist lies off the pose at linking.
  virtual float TwistMiddle() const { return 0; }

 private:
  friend class PhysicsWorld;
  friend struct PhysicsAccess;
  struct Link {
    PhysicsWorld* world = nullptr;
    btTypedConstraint* constraint = nullptr;  // owned while linked
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;  // null: the world
    // Frames relative to each object's origin (not the centre of mass).
    Vector3 posA{0, 0, 0}, posB{0, 0, 0};
    Quaternion rotA{1, 0, 0, 0}, rotB{1, 0, 0, 0};
    bool framed = false;  // frames taken (kept across relinks)
    Vector3 comA{0, 0, 0}, comB{0, 0, 0};  // centres of mass the Bullet frames were made for
    float twistMiddle = 0;                 // and the twist middle
    bool collide = false;                  // and enableCollision
    size_t index = 0;
  };
  Link link_;
  bool broken_ = false;
};

// A ball-and-socket joint with a twist about `axis` between the two twist
// limits and a swing cone: up to `swing1Limit` about `swingAxis` and up to
// `swing2Limit` about the axis normal to both. Angles in degrees.
class CharacterJoint : public Joint {
 public:
  static constexpr const char* kTypeName = "CharacterJoint";
  static void Reflect(TypeBuilder<CharacterJoint>& t);

  Vector3 axis{1, 0, 0};       // twist axis, object space
  Vector3 swingAxis{0, 1, 0};  // object space
  float lowTwistLimit = -20;
  float highTwistLimit = 70;
  float swing1Limit = 40;
  float swing2Limit = 40;

 protected:
  btTypedConstraint* Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                           const btTransform& frameB) override;
  void ApplyLimits(btTypedConstraint& c) override;
  Quaternion LocalFrame() const override;
  float TwistMiddle() const override { return 0.5f * (lowTwistLimit + highTwistLimit); }
};

// Holds the two bodies in the relative pose they had when it linked.
class FixedJoint : public Joint {
 public:
  static constexpr const char* kTypeName = "FixedJoint";
  static void Reflect(TypeBuilder<FixedJoint>& t);

 protected:
  btTypedConstraint* Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                           const btTransform& frameB) override;
};

}  // namespace engine
