#pragma once
// A simulated body. Its shape is every enabled collider on its object and on
// children without a body of their own; its centre of mass is the
// volume-weighted centre of those colliders.
//
// Dynamic bodies are moved by the simulation, which writes their pose back to
// the transform after every step. Kinematic bodies follow their transform.
// Setting a transform (the body's own or a parent's) teleports the body at
// the next step, keeping its velocity: a dynamic body under a moving parent
// rides along. MovePosition/MoveRotation move a kinematic body smoothly, so
// what it pushes gets its speed.
//
// Fields may be changed at any time and apply from the next step (forces and
// velocity changes apply at once). A disabled Rigidbody takes no part: its
// colliders are static until it is enabled again.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/physics/physics_types.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class PhysicsWorld;
class Collider;

class Rigidbody : public Component {
 public:
  static constexpr const char* kTypeName = "Rigidbody";
  static void Reflect(TypeBuilder<Rigidbody>& t);

  ~Rigidbody() override;

  float mass = 1;          // kg (at least 1e-7)
  float drag = 0;          // linear damping: v *= 1 / (1 + dt * drag) per step
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;  // the simulation never turns it (setting the rotation still works)
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  float maxAngularVelocity = 7;  // rad/s
  // Mass-normalised kinetic energy below which the body may fall asleep
  // after a while; 0 keeps it awake for good (the player's body).
  float sleepThreshold = 0.005f;
  // Swept motion for fast, thin bodies (ragdoll bones, projectiles): a step
  // that would carry the body into static geometry ends where it touches.
  bool continuousCollision = false;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // rad/s, world axes
  void SetAngularVelocity(const Vector3& w);

  // The simulated pose (the transform may show an interpolated one).
  Vector3 position() const;
  Quaternion rotation() const;
  // Teleports body and transform at once.
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  // Kinematic: moves there during the next step. Dynamic: teleports.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  Vector3 centerOfMass() const;  // relative to the object's origin, world axes
  Vector3 worldCenterOfMass() const;
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // Adds the torque of a force that does not act through the centre of mass.
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // A push away from `explosionPosition`, applied at the point of the body's
  // bounds nearest to it, falling off linearly to nothing at `radius` (0:
  // no fall-off). The push direction is taken from a point `upwardsModifier`
  // below the centre, which lifts what it pushes.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float radius,
                         float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsAccess;
  btRigidBody& Bullet() const;  // created on first use
  // Registered with the world: also when asked before its own OnEnable ran
  // (a sibling's Awake pushing it).
  bool Live() const;
  bool Simulated() const;  // registered and dynamic

  struct Link {
    PhysicsWorld* world = nullptr;
    btRigidBody* body = nullptr;          // owned
    btCompoundShape* compound = nullptr;  // owned; children belong to the colliders
    std::vector<Collider*> colliders;     // attached: compound children and followers
    Vector3 com{0, 0, 0};                 // centre of mass from the object's origin, body axes
    uint32_t layerBits = 0;               // layers of the compound children
    bool structureDirty = true;
    bool posesDirty = false;
    bool applied = false;  // the fields below mirror what Bullet has
    bool appliedKinematic = false;
    bool appliedFreeze = false;
    float appliedMass = 0;
    float appliedSleep = -1;
    Vector3 lastPosition{0, 0, 0};  // object pose when last synced or written
    Quaternion lastRotation{1, 0, 0, 0};
    Vector3 prevPosition{0, 0, 0};  // object pose before the last step (interpolation)
    Quaternion prevRotation{1, 0, 0, 0};
    bool hasMove = false;
    Vector3 movePosition{0, 0, 0};
    Quaternion moveRotation{1, 0, 0, 0};
    bool moved = false;  // a kinematic move ran in the last step
    Vector3 sweepFrom{0, 0, 0};  // centre of mass before the running step (continuousCollision)
    float restV2 = 0, restW2 = 0;  // squared speeds averaged over the last second awake
    float restTime = 0;            // seconds those have been below the sleep threshold
    bool outOfBounds = false;      // beyond the world's bounds: out of the simulation
    size_t index = 0;
  };
  mutable Link link_;
};

}  // namespace engine
