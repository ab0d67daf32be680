// Which pairs may touch (layer matrix, ignored pairs, body rules) and how
// touching surfaces combine their materials.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
using A = PhysicsAccess;

// Below this sliding speed (m/s) at the contact, static friction applies.
constexpr float kStaticFrictionSpeed = 0.1f;

// Child pairs of compound bodies: the broadphase only sees whole bodies.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  // Child shapes carry their Collider in the user pointer. A shape without one, or a first
  // collider linked to no world, lets the pair through, since there is no layer matrix to ask.
  const auto* a = static_cast<const Collider*>(s0->getUserPointer());
  const auto* b = static_cast<const Collider*>(s1->getUserPointer());
  if (!a || !b || !A::Link(*a).world) return true;
  return A::Link(*a).world->impl().PairAllowed(*a, *b);
}

// Velocity of the object's surface at a world point, spin included, which is why the offset from
// the centre of mass is passed on. Objects that aren't rigid bodies count as still.
btVector3 VelocityAt(const btCollisionObject* o, const btVector3& point) {
  const btRigidBody* rb = btRigidBody::upcast(o);
  if (!rb) return btVector3(0, 0, 0);
  return rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition());
}

// Per contact point: the materials of the two colliders decide friction
// and bounce.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const Collider* a = ColliderOfWrapper(w0);
  const Collider* b = ColliderOfWrapper(w1);
  // Without both colliders the point keeps the friction and restitution Bullet gave it.
  if (!a || !b) return false;
  const btVector3 rel = VelocityAt(w0->getCollisionObject(), cp.getPositionWorldOnA()) -
                        VelocityAt(w1->getCollisionObject(), cp.getPositionWorldOnB());
  // Taking out the part along the normal leaves the sliding speed, so a hard landing doesn't count
  // as sliding. With normal (0,1,0), rel (0.06,-3,0) leaves (0.06,0,0): 0.0036 is below 0.01, so
  // static friction applies.
  const btVector3 tangent = rel - cp.m_normalWorldOnB * rel.dot(cp.m_normalWorldOnB);
  const bool sliding = tangent.length2() > kStaticFrictionSpeed * kStaticFrictionSpeed;
  const PhysicMaterial& ma = a->material;
  const PhysicMaterial& mb = b->material;
  cp.m_combinedFriction =
      PhysicMaterial::Combine(ma.frictionCombine, mb.frictionCombine, sliding ? ma.dynamicFriction : ma.staticFriction,
                              sliding ? mb.dynamicFriction : mb.staticFriction);
  cp.m_combinedRestitution = PhysicMaterial::Combine(ma.bounceCombine, mb.bounceCombine, ma.bounciness, mb.bounciness);
  return true;
}
}  // namespace

void InstallPhysicsCallbacks() {
  // These hooks are Bullet globals shared by every world, so ChildPairAllowed finds its world
  // through the collider.
  gCompoundChildShapePairCallback = ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
  // Bullet calls this one only for pairs where at least one object has CF_CUSTOM_MATERIAL_CALLBACK
  // set.
  gContactAddedCallback = CombineMaterials;
}

Collider* ColliderOfObject(const btCollisionObject* o, int childIndex) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  // The cast relies on every kBodyObject having a compound shape.
  const auto* comp = static_cast<const btCompoundShape*>(o->getCollisionShape());
  const int n = comp->getNumChildShapes();
  if (childIndex >= 0 && childIndex < n) return static_cast<Collider*>(comp->getChildShape(childIndex)->getUserPointer());
  // An index outside the children is still unambiguous with a single child. With several the
  // result is null, and ContactTracker::Gather skips such a point.
  return n == 1 ? static_cast<Collider*>(comp->getChildShape(0)->getUserPointer()) : nullptr;
}

Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
  // Inside a compound the wrapper's shape is the child itself, so its pointer comes first; the
  // object's pointer serves only single-collider objects.
  if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
  const btCollisionObject* o = w->getCollisionObject();
  return o->getUserIndex() == kColliderObject ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

Rigidbody* BodyOfObject(const btCollisionObject* o) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer());
  if (o->getUserIndex() == kColliderObject) return A::Link(*static_cast<Collider*>(o->getUserPointer())).body;
  return nullptr;
}

bool PhysicsWorld::Impl::Ignored(const Collider& a, const Collider& b) {
  const auto& ia = A::Ignores(a);
  const auto& ib = A::Ignores(b);
  // IgnoreCollision writes both lists, so one empty list settles it, and otherwise searching the
  // shorter one is enough. With 1 entry in a and 40 in b, b's id is looked up in a's list.
  if (ia.empty() || ib.empty()) return false;
  const uint64_t want = HandleId(ia.size() <= ib.size() ? b : a);
  const auto& list = ia.size() <= ib.size() ? ia : ib;
  return std::find(list.begin(), list.end(), want) != list.end();
}

bool PhysicsWorld::Impl::PairAllowed(const Collider& a, const Collider& b) const {
  return LayersCollide(a.gameObject().layer(), b.gameObject().layer()) && !Ignored(a, b);
}

namespace {
struct Side {
  Rigidbody* body = nullptr;
  Collider* collider = nullptr;  // a single collider (not a compound body)
  bool trigger = false;
  bool dynamic = false;
  // Zero means nothing to collide with; needBroadphaseCollision rejects such a side.
  uint32_t layers = 0;
};

Side Describe(const btCollisionObject* o) {
  Side s;
  if (o->getUserIndex() == kBodyObject) {
    s.body = static_cast<Rigidbody*>(o->getUserPointer());
    s.layers = A::Link(*s.body).layerBits;
  } else if (o->getUserIndex() == kColliderObject) {
    s.collider = static_cast<Collider*>(o->getUserPointer());
    const auto& L = A::Link(*s.collider);
    s.body = L.body;
    s.trigger = L.builtTrigger;
    s.layers = 1u << (L.builtLayer & 31);
  }
  s.dynamic = s.body && !A::Link(*s.body).appliedKinematic;
  return s;
}
}  // namespace

bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const Side a = Describe(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const Side b = Describe(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a.layers || !b.layers) return false;
  // Keeps a body from pairing with its own separate collider objects, or those with each other.
  if (a.body && a.body == b.body) return false;
  // Contacts need a moving body on one side; triggers need a body of any kind.
  if (!a.dynamic && !b.dynamic) {
    if (!a.trigger && !b.trigger) return false;
    if (!a.body && !b.body) return false;
  }
  bool layersMeet = false;
  // One layer combination that may touch admits the pair; ChildPairAllowed then judges compound
  // children singly. Each round clears the lowest set bit: layers 0b101 tests layer 0, then layer
  // 2.
  for (uint32_t bits = a.layers; bits && !layersMeet; bits &= bits - 1) {
    const int la = __builtin_ctz(bits);
    layersMeet = (b.layers & ~layerIgnore[la]) != 0;
  }
  if (!layersMeet) return false;
  // An ignored collider inside a compound must not block its siblings, so this applies only when
  // both sides are single colliders.
  if (a.collider && b.collider && Ignored(*a.collider, *b.collider)) return false;
  // Checked last, so the warning comes only for a pair that would otherwise have been accepted.
  if (const_cast<btDbvtBroadphase&>(broadphase).getOverlappingPairCache()->getNumOverlappingPairs() >=
      ContactTracker::kMaxPairs) {
    contacts.WarnLimit();
    return false;
  }
  return true;
}

// ---- public rules ---------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
  Impl& m = *impl_;
  const uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
  if (ignore) {
    // Both rows are written to keep the matrix symmetric, because lookups read only one side's
    // row. For layers 3 and 5, row 3 gains bit 5 and row 5 gains bit 3.
    m.layerIgnore[layer1] |= b2;
    m.layerIgnore[layer2] |= b1;
  } else {
    m.layerIgnore[layer1] &= ~b2;
    m.layerIgnore[layer2] &= ~b1;
  }
  // Bullet asks the broadphase filter when a pair forms, so overlaps that already exist need
  // filtering again.
  m.RefilterLayers(b1 | b2);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  // LayersCollide masks its arguments, so without this check layer 32 would answer for layer 0.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !impl_->LayersCollide(layer1, layer2);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  auto& ia = A::Ignores(a);
  auto& ib = A::Ignores(b);
  const uint64_t ida = HandleId(a), idb = HandleId(b);
  // Erasing first keeps repeated calls from piling up duplicates, and is all that ignore == false
  // needs.
  ia.erase(std::remove(ia.begin(), ia.end(), idb), ia.end());
  ib.erase(std::remove(ib.begin(), ib.end(), ida), ib.end());
  if (ignore) {
    ia.push_back(idb);
    ib.push_back(ida);
  }
  impl_->Refilter(impl_->ObjectOf(a));
  impl_->Refilter(impl_->ObjectOf(b));
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const { return Impl::Ignored(a, b); }

}  // namespace engine
