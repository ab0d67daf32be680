#pragma once
// Plain types of the physics layer: force modes, query options, hits and the
// contact record handed to OnCollisionEnter/Stay/Exit.
#include <limits>
#include <span>

#include "engine/math/types.h"

namespace engine {

template <class E>
struct EnumNames;  // scene names of enumeration values (engine/core/reflect.h)

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// Layer masks are 32-bit: bit n stands for layer n. -1 is every layer.
inline constexpr int kAllLayers = -1;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

enum class ForceMode {
  Force,           // newtons, integrated over the next step
  Acceleration,    // m/s^2, integrated over the next step, ignores mass
  Impulse,         // N*s, changes the velocity at once
  VelocityChange,  // m/s, changes the velocity at once, ignores mass
};

// Whether a query reports trigger colliders. UseGlobal follows
// Physics::queriesHitTriggers(), which is true unless changed.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

template <>
struct EnumNames<RigidbodyInterpolation> {
  static constexpr const char* names[] = {"None", "Interpolate", "Extrapolate"};
};

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;  // along the ray, or how far the shape travelled
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
  Transform* transform = nullptr;  // the body's transform, else the collider's
  int triangleIndex = -1;          // triangle meshes and height fields
};

struct ContactPoint {
  Vector3 point{0, 0, 0};
  // Points away from the other collider, toward this one: a body resting on
  // the floor sees normals pointing up.
  Vector3 normal{0, 0, 0};
  float separation = 0;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a component learns about a contact. The pointers are valid for the
// duration of the callback only; keep a Ref to anything you hold on to.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's attached body, if any
  GameObject* gameObject = nullptr;  // the other collider's object
  Transform* transform = nullptr;    // the other body's transform, else the other collider's
  Vector3 relativeVelocity{0, 0, 0};  // this side's velocity minus the other side's
  std::span<const ContactPoint> contacts;  // empty on exit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace engine
