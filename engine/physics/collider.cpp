/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destruction
 * unregisters it, and the link's world pointer tells whether there is anything to leave. It also
 * finds the attached body and places the shape in world space for the subclasses.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine {

Collider::~Collider() {
  // A world torn down without callbacks has already let go of its colliders.
  if (link_.world) link_.world->Unregister(*this);
  delete link_.object;
  delete link_.shape;
}

Rigidbody* Collider::attachedRigidbody() const {
  if (link_.world) return link_.body;
  // The search starts at the collider's own object and passes over disabled bodies, so a disabled
  // body here lets an enabled one on a parent take over.
  for (const Transform* t = &gameObject().transform(); t; t = t->parent())
    if (Rigidbody* b = t->gameObject().GetComponent<Rigidbody>())
      if (b->enabled()) return b;
  return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Of(world()).Register(*this); }

void Collider::OnDisable() {
  if (link_.world) link_.world->Unregister(*this);
}

void Collider::OnDestroy() {
  // Forget the pairs this collider was kept apart from, on both sides.
  for (uint64_t id : ignoredWith_) {
    // The low 32 bits hold the handle index and the high 32 bits the generation. A collider that
    // is already gone resolves to null and is skipped.
    auto ref = Ref<Collider>::FromRaw(static_cast<uint32_t>(id), static_cast<uint32_t>(id >> 32));
    if (Collider* other = ref.get()) {
      auto& v = other->ignoredWith_;
      v.erase(std::remove(v.begin(), v.end(), HandleId(*this)), v.end());
    }
  }
  ignoredWith_.clear();
}

void Collider::MarkShapeChanged() { link_.shapeStale = true; }

Vector3 Collider::AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

void Collider::ShapePose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = transform();
  rotation = t.rotation();
  // The offset is scaled before it is rotated, because ShapeOffset works along the object's own
  // axes.
  position = t.position() + rotation * ShapeOffset(AbsScale(t));
}

}  // namespace engine
