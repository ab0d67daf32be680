#pragma once
// Inside of the physics layer: Bullet objects, conversions and the parts of
// PhysicsWorld shared by its source files. Only engine/physics/*.cpp include
// this.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <compare>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

static_assert(sizeof(btScalar) == sizeof(float), "the engine uses Bullet's single-precision build");

namespace engine {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Poses compared after a round trip through the transforms.
inline constexpr float kPoseEpsilon = 1e-5f;
inline bool NearlyEqual(const Vector3& a, const Vector3& b, float eps = kPoseEpsilon) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}
inline bool NearlyEqual(const Quaternion& a, const Quaternion& b) {
  const Quaternion c = glm::dot(a, b) < 0 ? -b : b;
  return NearlyEqual(Vector3(a.x, a.y, a.z), Vector3(c.x, c.y, c.z)) && std::fabs(a.w - c.w) <= kPoseEpsilon;
}
inline btTransform Shift(const Vector3& v) { return btTransform(btQuaternion::getIdentity(), ToBt(v)); }

// What a Bullet object stands for (btCollisionObject user index).
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// Private state of the components, for the physics sources.
struct PhysicsAccess {
  static Collider::Link& Link(Collider& c) { return c.link_; }
  static const Collider::Link& Link(const Collider& c) { return c.link_; }
  static Rigidbody::Link& Link(Rigidbody& b) { return b.link_; }
  static const Rigidbody::Link& Link(const Rigidbody& b) { return b.link_; }
  static std::vector<uint64_t>& Ignores(Collider& c) { return c.ignoredWith_; }
  static const std::vector<uint64_t>& Ignores(const Collider& c) { return c.ignoredWith_; }
  static btCollisionShape* Build(Collider& c, const Vector3& scale) { return c.BuildShape(scale); }
  static bool ShapeChanged(const Collider& c) { return c.ShapeChanged(); }
  static Vector3 Offset(const Collider& c, const Vector3& scale) { return c.ShapeOffset(scale); }
  static float Volume(const Collider& c, const Vector3& scale) { return c.Volume(scale); }
  static bool Concave(const Collider& c) { return c.IsConcave(); }
  static btRigidBody& Bullet(Rigidbody& b) { return b.Bullet(); }
  static Joint::Link& Link(Joint& j) { return j.link_; }
  static btTypedConstraint* Build(Joint& j, btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                  const btTransform& fb) {
    return j.Build(a, b, fa, fb);
  }
  static void ApplyLimits(Joint& j, btTypedConstraint& c) { j.ApplyLimits(c); }
  static Quaternion LocalFrame(const Joint& j) { return j.LocalFrame(); }
  static float TwistMiddle(const Joint& j) { return j.TwistMiddle(); }
  static void MarkBroken(Joint& j) { j.broken_ = true; }
};

// Takes an element out of a registration list (colliders, bodies, joints) in
// constant time: the last element fills its slot and learns its new index.
template <class T>
void SwapRemove(std::vector<T*>& list, size_t index) {
  T* last = list.back();
  list[index] = last;
  PhysicsAccess::Link(*last).index = index;
  list.pop_back();
}

inline uint64_t HandleId(const Object& o) { return (uint64_t(o.handleGen()) << 32) | o.handleIndex(); }

// The collider a Bullet object (and compound child index) stands for.
Collider* ColliderOfObject(const btCollisionObject* o, int childIndex);
// The collider of a shape or, for shapes without one (mesh triangles), of
// the object the wrapper belongs to.
Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w);
Rigidbody* BodyOfObject(const btCollisionObject* o);

// Touching pairs, gathered after each internal step and turned into
// enter/stay/exit callbacks.
class ContactTracker {
 public:
  // Touching pairs and contact points in one step at most: content that
  // puts every body against every other slows down instead of stalling the
  // game. Pairs past the limit are left out, with one warning per world.
  static constexpr int kMaxPairs = 16384;
  static constexpr size_t kMaxPointsPerStep = 4 * kMaxPairs;

  void Gather(btDispatcher& dispatcher, const PhysicsWorld::Impl& impl);
  void Deliver(World& world);
  void WarnLimit() const;
  bool limitReached() const { return limitWarned_; }

 private:
  // A pair by its colliders' creation order (older first): callbacks run in
  // that order, the same in every run of a scene.
  struct PairKey {
    uint64_t first = 0, second = 0;
    friend bool operator==(const PairKey&, const PairKey&) = default;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
  };
  struct Raw {
    PairKey key;
    uint32_t seq;
    bool trigger;
    ContactPoint point;  // as seen by the first collider (the older one)
  };
  struct Pair {
    PairKey key;
    bool trigger;
    Ref<Collider> first, second;
    uint32_t start, count;
    bool skipped;
  };
  enum class Phase { Enter, Stay, Exit };
  // False when the callbacks could not run (a side is gone or disabled).
  bool Send(World& world, Pair& pair, Phase phase);
  void SendSide(World& world, Collider& self, Collider& other, bool trigger, Phase phase,
                std::span<const ContactPoint> points);

  std::vector<Raw> raw_;
  std::vector<ContactPoint> points_;
  std::vector<ContactPoint> flipped_;
  std::vector<Pair> current_, previous_;
  mutable bool limitWarned_ = false;
};

struct PhysicsWorld::Impl : btOverlapFilterCallback {
  explicit Impl(World& w);
  ~Impl() override;

  // Broadphase filter: bodies with themselves, static with static, the layer
  // matrix and ignored pairs never become pairs.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  bool LayersCollide(int a, int b) const { return !(layerIgnore[a & 31] & (1u << (b & 31))); }
  bool PairAllowed(const Collider& a, const Collider& b) const;
  static bool Ignored(const Collider& a, const Collider& b);

  // Steps and sync (physics_world.cpp).
  void PreTick(float dt);
  void PostTick(float dt);
  void SweepContinuous(Rigidbody& b);  // physics_sweep.cpp
  void Settle(Rigidbody& b, float dt);
  static constexpr float kRestAverageSeconds = 1.0f;
  static constexpr float kRestSeconds = 2.0f;
  void Sync();
  void SyncIfPending() {
    if (syncPending) Sync();
  }
  void FinishBodies();
  void KeepInBounds(Rigidbody& b);
  static constexpr float kWorldBound = 1e6f;
  btCollisionObject* MakeObject(Collider& c, const btTransform& pose, bool follower);
  btCollisionObject* ObjectOf(Collider& c) const;
  void SyncBody(Rigidbody& b);
  void SyncCollider(Collider& c);
  void SyncColliderNow(Collider& c);
  void Attach(Collider& c, Rigidbody* body);
  void Detach(Collider& c);
  void RebuildBody(Rigidbody& b, bool structure);
  void PlaceFollowers(Rigidbody& b);
  void ApplyFields(Rigidbody& b);
  void Teleport(Rigidbody& b, const Vector3& position, const Quaternion& rotation);
  void Refilter(btCollisionObject* o);
  void RefilterLayers(uint32_t layerBits);
  void WakeAround(const btCollisionObject* o);
  void WriteBack();
  Rigidbody* BodyFor(const Collider& c) const;
  btTransform ObjectPoseOf(const Rigidbody& b) const;  // from the simulated body
  // Joints (physics_joints.cpp).
  void SyncJoints();
  bool LinkJoint(Joint& j);
  void UnlinkJoint(Joint& j);
  void DropJointsOf(const Rigidbody& b);
  void CheckBreaks();

  World& world;
  PhysicsWorld* self = nullptr;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics;

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<Joint*> joints;
  std::unordered_map<const GameObject*, Rigidbody*> bodyOf;
  uint32_t layerIgnore[32] = {};
  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  float stepLength = 0.02f;
  uint64_t steps = 0;
  bool syncPending = false;  // a collider or body came or went since the last sync
  bool boundsWarned = false;
  bool noSleepers = false;  // during a sync that found no body asleep
  uint64_t bodiesVersion = 1;  // counts bodies coming and going: which body a collider belongs to
  ContactTracker contacts;

  // Reused buffers.
  std::vector<Collider*> scratchColliders;
  std::vector<std::pair<int, Rigidbody*>> writeOrder;
  struct SweepCandidate {
    Collider* collider;
    float fraction;
    Vector3 point, normal;
    int triangle;
    bool overlapsStart;
  };
  std::vector<SweepCandidate> sweepCandidates;
  std::vector<btCollisionObject*> overlapCandidates;
  std::vector<Ref<Joint>> brokenJoints;
};

}  // namespace engine
