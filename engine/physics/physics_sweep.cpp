// Swept motion of continuous bodies. After each internal step the path of
// the body's centre is swept with a sphere half as thick as the body's
// thinnest side against static colliders; a body that went into one is set
// back to where the sphere touched and loses its speed into the surface.
// The ordinary contacts then push it out of what little overlap is left.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
using A = PhysicsAccess;

struct StaticSweep : btCollisionWorld::ClosestConvexResultCallback {
  const PhysicsWorld::Impl* m;
  uint32_t layers;  // the body's layers

  StaticSweep(const PhysicsWorld::Impl* world, uint32_t bodyLayers, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), m(world), layers(bodyLayers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() != kColliderObject) return false;
    const auto* c = static_cast<const Collider*>(o->getUserPointer());
    const auto& L = A::Link(*c);
    if (L.body || c->isTrigger || L.world != m->self) return false;
    const int layer = c->gameObject().layer();
    for (int l = 0; l < 32; ++l)
      if ((layers >> l) & 1u && m->LayersCollide(l, layer)) return true;
    return false;
  }
};
}  // namespace

void PhysicsWorld::Impl::SweepContinuous(Rigidbody& b) {
  auto& L = A::Link(b);
  btRigidBody& rb = *L.body;
  if (!L.compound || L.compound->getNumChildShapes() == 0) return;
  btVector3 lo, hi;
  L.compound->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 size = hi - lo;
  const float radius = 0.25f * std::min({size.x(), size.y(), size.z()});
  const btVector3 from = ToBt(L.sweepFrom);
  const btVector3 to = rb.getCenterOfMassPosition();
  const btVector3 motion = to - from;
  // Steps shorter than the sphere are for the ordinary contacts.
  if (radius <= 0 || motion.length() <= radius) return;
  btSphereShape sphere(radius);
  StaticSweep q(this, L.layerBits, from, to);
  dynamics.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                           btTransform(btQuaternion::getIdentity(), to), q, 0);
  if (!q.hasHit() || q.m_closestHitFraction >= 1) return;
  btTransform pose = rb.getWorldTransform();
  pose.setOrigin(from + motion * q.m_closestHitFraction);
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  btVector3 n = q.m_hitNormalWorld;
  if (n.length2() > 0) {
    n.normalize();
    if (n.dot(motion) > 0) n = -n;
    const btVector3 v = rb.getLinearVelocity();
    const btScalar into = v.dot(n);
    if (into < 0) rb.setLinearVelocity(v - n * into);
  }
}

}  // namespace engine
