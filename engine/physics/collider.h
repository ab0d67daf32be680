#pragma once
// Base of every collider component. A collider belongs to the nearest
// enabled Rigidbody on its object or above it (its attached body) and moves
// with it; without one it is static and follows its transform when moved.
//
// Fields may be changed at any time; the simulation picks the changes up at
// the next step (or at Physics::SyncTransforms). The layer is the object's
// layer. A disabled collider, or one on an inactive object, takes no part in
// contacts or queries.
//
// Who touches whom: contacts (OnCollision*) need a moving (non-kinematic)
// body on one side; triggers (OnTrigger*) need a body of any kind on one
// side. Two colliders without bodies never touch, nor do two kinematic
// bodies, nor colliders of the same body. The layer matrix and ignored
// pairs (Physics::IgnoreLayerCollision, IgnoreCollision) come on top.
//
// Who is told: enter, stay (every step) and exit go to the enabled
// components of both sides' objects (and of the body's object for a child
// collider). Settled behaviours the game relies on:
// - A disabled component gets no contact or trigger callbacks, as it gets
//   no per-frame calls; it still takes direct calls. Enabling it again
//   mid-contact gives it the stays that follow, not a late enter.
// - Disabling a collider or deactivating its object ends its pairs: the
//   other side gets its exit at the next step (a player deactivated on a
//   ladder or in water, or a platform switched off, is told it left).
// - Destroying an object ends its pairs silently: no exit on either side.
//   Its components are gone, and the survivor would be handed a collider
//   that no longer exists; code that must know (a platform blown up under
//   the player) tells the other side itself before destroying.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/physics/bounds.h"
#include "engine/physics/physic_material.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class ContactTracker;

class Collider : public Component {
 public:
  // Not a component type of its own: the base that GetComponent<Collider>
  // and scene references to "a collider" find.
  static constexpr const char* kTypeName = "Collider";

  ~Collider() override;

  bool isTrigger = false;
  PhysicMaterial material;  // this collider's own instance

  // The body this collider moves with, if any.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape, from the current transform.
  virtual Bounds bounds() const = 0;
  // Appends world-space triangles of the shape (navigation input). Triangles
  // wind so that (b - a) x (c - a) points out of the surface.
  virtual void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Builds the Bullet shape for an object of world scale `scale` (absolute
  // values) and remembers the fields it was built from. Null: no shape
  // (bad data; the subclass logs why).
  virtual btCollisionShape* BuildShape(const Vector3& scale) = 0;
  // True when the fields differ from the ones the shape was built from.
  virtual bool ShapeChanged() const = 0;
  // Offset of the shape's origin from the object's origin, in the object's
  // rotated frame, already scaled.
  virtual Vector3 ShapeOffset(const Vector3& scale) const = 0;
  // Volume, for the centre of mass of a body with several colliders. 0 for
  // shapes that carry no mass (meshes, height fields).
  virtual float Volume(const Vector3& scale) const = 0;
  // Triangle meshes and height fields: never part of a moving body's mass,
  // they follow the body as separate objects.
  virtual bool IsConcave() const { return false; }
  // Tells the physics world that data it cannot compare cheaply changed.
  void MarkShapeChanged();

  // Helpers for subclasses.
  static Vector3 AbsScale(const Transform& t);
  // World pose of the shape's origin.
  void ShapePose(Vector3& position, Quaternion& rotation) const;

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  friend struct PhysicsAccess;

  // Registration with the physics world (managed by PhysicsWorld only).
  struct Link {
    PhysicsWorld* world = nullptr;
    btCollisionShape* shape = nullptr;    // owned
    btCollisionObject* object = nullptr;  // owned: static object, or follower of a body
    Rigidbody* body = nullptr;            // attached body while registered
    bool inCompound = false;              // a child of the body's compound shape
    bool builtTrigger = false;
    bool shapeStale = true;
    int builtLayer = -1;
    Vector3 builtScale{0, 0, 0};
    Vector3 lastPosition{0, 0, 0};  // world pose of the object when last synced
    Quaternion lastRotation{1, 0, 0, 0};
    Vector3 localPosition{0, 0, 0};  // shape pose relative to the body's object
    Quaternion localRotation{1, 0, 0, 0};
    size_t index = 0;  // position in the world's collider list
    // What the last sync saw: nothing to do while all of it is the same.
    uint32_t syncedPose = 0;
    uint64_t syncedBodies = 0;
    Vector3 syncedOffset{0, 0, 0};
  } link_;
  // Colliders this one never touches: (generation << 32 | handle index).
  std::vector<uint64_t> ignoredWith_;
};

}  // namespace engine
