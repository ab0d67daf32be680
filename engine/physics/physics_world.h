#pragma once
// The simulation of one World: a Bullet world made on first use (a collider
// or body waking up, or PhysicsWorld::Of), stepped from the frame loop with
// the world's fixed step length. Scripts use the static Physics class; this
// is its engine side.
//
// Each step: moved transforms and changed fields are pushed into the
// simulation, Bullet takes one internal step, dynamic bodies write their pose
// back to their transforms, then contact and trigger callbacks run for what
// touched during that step. The same push also runs at the start of a frame
// that has no step (so its queries see last frame's moves) and in
// Physics::SyncTransforms().
//
// Precision: the shapes stay true to the collider geometry. Spheres and
// capsules are exact (Bullet uses their radius as margin); boxes keep their
// 4 cm margin inside their extents (corners rounded by at most 4 cm, less
// for thin boxes); triangle meshes and height fields have no margin; sweeps
// run with an allowed penetration of 0; split impulses resolve penetration
// without adding energy. A body resting on the floor therefore sits within
// a few millimetres of the true surface, so the step rays of a walker
// measure a 0.5 m step as 0.5 m (within 1 cm, above 0.9 x radius for the
// 0.5 m capsule: it steps up), while a 0.17 m step stays below the
// walker's first step ray and the round capsule bottom rides over it. (The
// rounded box corners also let a capsule pushed into a box step as high as
// its radius slide up over it; a ledge above that, 0.9 m, stops it.)
// Contacts count as touching within 1 cm (kContactOffset).
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

inline constexpr float kContactOffset = 0.01f;

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // The world's simulation, made on first use.
  static PhysicsWorld& Of(World& world);
  // Null while the world has none.
  static PhysicsWorld* Find(const World& world);

  void BeginFrame() override;
  void FixedStep(float dt) override;
  void LateFrame() override;

  Vector3 gravity() const;
  void SetGravity(const Vector3& g);
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);

  // Layer pairs that never touch (contacts and triggers; queries still see
  // every layer their mask names). Survives scene loads.
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  // Two colliders that never touch, kept while either is inactive.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  void SyncTransforms();
  uint64_t stepCount() const;

  // Queries (see Physics for the meaning). hitTriggers is already resolved.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               bool hitTriggers, RaycastHit* hit);
  int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 bool hitTriggers, std::vector<RaycastHit>& results);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                  int layerMask, bool hitTriggers, RaycastHit* hit);
  bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                   float maxDistance, int layerMask, bool hitTriggers, RaycastHit* hit);
  bool CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask, bool hitTriggers);
  int OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers,
                    std::vector<Collider*>* results);

  // Used by the components.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);
  void Register(Joint& j);
  void Unregister(Joint& j);
  // Brings one body up to date with its fields and transform.
  void ApplyBodyFields(Rigidbody& b);
  void TeleportBody(Rigidbody& b, const Vector3& position, const Quaternion& rotation);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
