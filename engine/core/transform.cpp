#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

const glm::mat4& Transform::LocalMatrix() const {
  if (localStale_) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    local_ = glm::scale(m, localScale_);
    localStale_ = false;
  }
  return local_;
}

void Transform::Moved() {
  if (allStale_) return;
  if (!stale_) {
    stale_ = true;
    ++poseVersion_;
  }
  allStale_ = true;
  for (Transform* c : children_) c->Moved();
}

void Transform::Refresh() const {
  // Products from this transform up, as a walk up the chain makes them.
  glm::mat4 m = LocalMatrix();
  Quaternion q = localRotation_;
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) {
    m = p->LocalMatrix() * m;
    q = p->localRotation_ * q;
    s *= p->localScale_;
  }
  world_ = m;
  worldRotation_ = q;
  worldScale_ = s;
  worldPosition_ = parent_ ? Vector3(parent_->WorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
  stale_ = false;
  inverseStale_ = true;
  // No longer is everything below the ancestors stale.
  for (const Transform* t = this; t && t->allStale_; t = t->parent_) t->allStale_ = false;
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  if (stale_) Refresh();
  return worldPosition_;
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (stale_) Refresh();
  return worldRotation_;
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  if (stale_) Refresh();
  return worldScale_;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
  Changed();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(WorldMatrix() * glm::vec4(p, 1.0f));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  // The w of 0 drops the translation; rotation and scale still apply.
  return Vector3(WorldMatrix() * glm::vec4(v, 0.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  const glm::mat4& m = WorldMatrix();
  if (inverseStale_) {
    inverse_ = glm::inverse(m);
    inverseStale_ = false;
  }
  return Vector3(inverse_ * glm::vec4(p, 1.0f));
}

void Transform::Translate(const Vector3& delta, bool world) {
  // A local delta is turned but not scaled, so (0,0,1) moves one world unit whatever lossyScale
  // is.
  SetPosition(position() + (world ? delta : rotation() * delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool world) {
  const Quaternion r = Euler(eulerDegrees);
  if (world) SetRotation(r * rotation());
  else SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion r = AngleAxis(degrees, axis);
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 d = target - position();
  // A target at the transform's own position gives no direction, so the rotation stays as it is.
  if (glm::length(d) > 1e-9f) SetRotation(LookRotation(d, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // Refuse cycles: a transform cannot go below its own descendant.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;
  const Vector3 wp = position();
  const Quaternion wr = rotation();
  const Vector3 ws = lossyScale();
  const bool wasActive = owner_->activeInHierarchy();
  World& world = owner_->world();

  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else if (!owner_->staged_) {
    world.RemoveRoot(owner_);
  }
  parent_ = parent;
  Moved();
  if (parent_) parent_->children_.push_back(this);
  else if (!owner_->staged_) world.AddRoot(owner_);
  if (parent_ && parent_->owner_->staged_ != owner_->staged_) owner_->staged_ = parent_->owner_->staged_;

  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
    if (parent_) {
      const Vector3 ps = parent_->lossyScale();
      SetLocalScale(Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z));
    } else {
      SetLocalScale(ws);
    }
  }

  const bool nowActive =
      owner_->activeSelf() && !owner_->staged_ && (!parent_ || parent_->owner_->activeInHierarchy());
  if (nowActive && !wasActive) world.OnActivated(*owner_);
  else if (!nowActive && wasActive) world.OnDeactivated(*owner_);
}

// Takes the first living child that matches at each level, active or not, and does not go back to
// try a later one of the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (!c->owner_->dead_ && c->owner_->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Each call takes the front child out of children_, which is what ends the loop.
void Transform::DetachChildren() {
  // First child first: they join the roots in their order as children.
  while (!children_.empty()) children_.front()->SetParent(nullptr, true);
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<size_t>(it - parent_->children_.begin());
}

}  // namespace engine
