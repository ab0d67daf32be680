// Contact and trigger callbacks. After every internal step the manifolds
// give the set of touching collider pairs; comparing it with the previous
// step's set gives enter (new pair), stay (still touching, every step) and
// exit (gone, or one side disabled or deactivated). A pair whose other side
// was destroyed outright gets no exit. Callbacks go to the enabled
// components of both colliders' objects and, for colliders on a child of
// their body, of the body's object too.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
using A = PhysicsAccess;
}

void ContactTracker::WarnLimit() const {
  if (limitWarned_) return;
  limitWarned_ = true;
  Log::Warning("Physics: more than " + std::to_string(kMaxPairs) +
               " touching pairs at once; the pairs past the limit are left out");
}

void ContactTracker::Gather(btDispatcher& dispatcher, const PhysicsWorld::Impl& impl) {
  raw_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    if (raw_.size() >= kMaxPointsPerStep) {
      WarnLimit();
      break;
    }
    btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
    if (man->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = man->getBody0();
    const btCollisionObject* o1 = man->getBody1();
    // The points were found before the bodies moved in this step: measure
    // them again at the poses the step ended with. Measured here rather
    // than by refreshing the manifold, which also drops every point that
    // slid sideways past its breaking distance: a body sliding along a
    // surface at walking pace would touch nothing.
    const btTransform& t0 = o0->getWorldTransform();
    const btTransform& t1 = o1->getWorldTransform();
    const int n = man->getNumContacts();
    for (int i = 0; i < n; ++i) {
      const btManifoldPoint& pt = man->getContactPoint(i);
      const btVector3 onA = t0(pt.m_localPointA);
      const btVector3 onB = t1(pt.m_localPointB);
      const btScalar distance = (onA - onB).dot(pt.m_normalWorldOnB);
      if (distance > kContactOffset) continue;
      Collider* c0 = ColliderOfObject(o0, pt.m_index0);
      Collider* c1 = ColliderOfObject(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !impl.PairAllowed(*c0, *c1)) continue;
      const bool swap = c1->creationOrder() < c0->creationOrder();
      Collider* first = swap ? c1 : c0;
      Collider* second = swap ? c0 : c1;
      // Bullet's normal points from body 1 toward body 0.
      const Vector3 n0 = FromBt(pt.m_normalWorldOnB);
      Raw r;
      r.key = {first->creationOrder(), second->creationOrder()};
      r.seq = static_cast<uint32_t>(raw_.size());
      r.trigger = A::Link(*c0).builtTrigger || A::Link(*c1).builtTrigger;
      r.point.point = FromBt((onA + onB) * 0.5f);
      r.point.normal = swap ? -n0 : n0;
      r.point.separation = static_cast<float>(distance);
      r.point.thisCollider = first;
      r.point.otherCollider = second;
      raw_.push_back(r);
    }
  }
  std::sort(raw_.begin(), raw_.end(),
            [](const Raw& a, const Raw& b) { return a.key != b.key ? a.key < b.key : a.seq < b.seq; });
  current_.clear();
  points_.clear();
  for (const Raw& r : raw_) {
    if (current_.empty() || current_.back().key != r.key) {
      Pair p;
      p.key = r.key;
      p.trigger = r.trigger;
      p.first = r.point.thisCollider;
      p.second = r.point.otherCollider;
      p.start = static_cast<uint32_t>(points_.size());
      p.count = 0;
      p.skipped = false;
      current_.push_back(p);
    }
    points_.push_back(r.point);
    ++current_.back().count;
  }
}

void ContactTracker::Deliver(World& world) {
  size_t i = 0, j = 0;
  bool dropped = false;
  while (i < current_.size() || j < previous_.size()) {
    if (j >= previous_.size() || (i < current_.size() && current_[i].key < previous_[j].key)) {
      dropped |= !Send(world, current_[i++], Phase::Enter);
    } else if (i >= current_.size() || previous_[j].key < current_[i].key) {
      Send(world, previous_[j++], Phase::Exit);
    } else {
      if (current_[i].trigger == previous_[j].trigger) {
        Send(world, current_[i], Phase::Stay);
      } else {
        Send(world, previous_[j], Phase::Exit);
        dropped |= !Send(world, current_[i], Phase::Enter);
      }
      ++i;
      ++j;
    }
  }
  // A pair whose enter was not delivered never began: no exit for it later.
  if (dropped)
    current_.erase(std::remove_if(current_.begin(), current_.end(), [](const Pair& p) { return p.skipped; }),
                   current_.end());
  previous_.swap(current_);
  current_.clear();
}

bool ContactTracker::Send(World& world, Pair& pair, Phase phase) {
  // Earlier callbacks may have removed either side; look both up again. A
  // collider disabled by an earlier callback of this step starts nothing.
  Collider* first = pair.first.get();
  Collider* second = pair.second.get();
  if (!first || !second) return false;
  if (phase != Phase::Exit && (!A::Link(*first).world || !A::Link(*second).world)) {
    pair.skipped = phase == Phase::Enter;
    return false;
  }
  std::span<const ContactPoint> points;
  if (phase != Phase::Exit) points = std::span<const ContactPoint>(points_.data() + pair.start, pair.count);
  SendSide(world, *first, *second, pair.trigger, phase, points);
  first = pair.first.get();
  second = pair.second.get();
  if (!first || !second) return true;
  flipped_.clear();
  for (const ContactPoint& p : points) {
    ContactPoint f = p;
    f.normal = -p.normal;
    f.thisCollider = second;
    f.otherCollider = first;
    flipped_.push_back(f);
  }
  SendSide(world, *second, *first, pair.trigger, phase, std::span<const ContactPoint>(flipped_));
  return true;
}

namespace {
Vector3 BodyVelocity(const Rigidbody* b) {
  return b && A::Link(*b).body ? FromBt(A::Link(*b).body->getLinearVelocity()) : Vector3(0);
}

template <class F>
void ForEachReceiver(World& world, GameObject& obj, const char* what, F&& call) {
  Ref<GameObject> keep(&obj);
  for (size_t i = 0; keep && i < obj.components().size(); ++i) {
    Component* c = obj.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    world.Guard(c, what, [&] { call(*c); });
  }
}
}  // namespace

void ContactTracker::SendSide(World& world, Collider& self, Collider& other, bool trigger, Phase phase,
                              std::span<const ContactPoint> points) {
  Rigidbody* selfBody = self.attachedRigidbody();
  Rigidbody* otherBody = other.attachedRigidbody();
  Ref<GameObject> targets[2] = {&self.gameObject(), nullptr};
  if (selfBody && &selfBody->gameObject() != &self.gameObject()) targets[1] = &selfBody->gameObject();
  Ref<Collider> otherRef(&other);

  Collision col;
  col.collider = &other;
  col.rigidbody = otherBody;
  col.gameObject = &other.gameObject();
  col.transform = otherBody ? &otherBody->transform() : &other.transform();
  col.relativeVelocity = BodyVelocity(selfBody) - BodyVelocity(otherBody);
  col.contacts = points;

  for (const Ref<GameObject>& ref : targets) {
    GameObject* target = ref.get();
    if (!target || !otherRef) continue;
    if (trigger) {
      switch (phase) {
        case Phase::Enter:
          ForEachReceiver(world, *target, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(other); });
          break;
        case Phase::Stay:
          ForEachReceiver(world, *target, "OnTriggerStay", [&](Component& c) { c.OnTriggerStay(other); });
          break;
        case Phase::Exit:
          ForEachReceiver(world, *target, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(other); });
          break;
      }
    } else {
      switch (phase) {
        case Phase::Enter:
          ForEachReceiver(world, *target, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(col); });
          break;
        case Phase::Stay:
          ForEachReceiver(world, *target, "OnCollisionStay", [&](Component& c) { c.OnCollisionStay(col); });
          break;
        case Phase::Exit:
          ForEachReceiver(world, *target, "OnCollisionExit", [&](Component& c) { c.OnCollisionExit(col); });
          break;
      }
    }
  }
}

}  // namespace engine
