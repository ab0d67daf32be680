#pragma once
// Position, rotation and scale in a parent hierarchy. World values are
// computed from the parent chain when first asked for after a change, and
// kept until the transform or one above it changes again.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local pose.
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Changed();
  }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) {
    localRotation_ = Euler(e);
    Changed();
  }

  // World pose.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 forward() const { return rotation() * kForward; }
  Vector3 right() const { return rotation() * kRight; }
  Vector3 up() const { return rotation() * kUp; }

  // Local to world and back.
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

  // Motion helpers; `world` false means relative to own axes.
  void Translate(const Vector3& delta, bool world = false);
  void Rotate(const Vector3& eulerDegrees, bool world = false);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = kUp);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  // keepWorld true keeps the world pose; false keeps the local values.
  void SetParent(Transform* parent, bool keepWorld = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a path "a/b/c" below this transform.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  void DetachChildren();
  size_t GetSiblingIndex() const;

  // Counts the times the world pose may have changed (this transform's or
  // one above it): readers that keep a copy of the pose (the physics sync)
  // compare it instead of the pose.
  uint32_t poseVersion() const {
    if (stale_) Refresh();
    return poseVersion_;
  }

 private:
  friend class GameObject;
  friend class World;
  const glm::mat4& LocalMatrix() const;
  const glm::mat4& WorldMatrix() const {
    if (stale_) Refresh();
    return world_;
  }
  // The local values changed.
  void Changed() {
    localStale_ = true;
    Moved();
  }
  // The world pose of this transform and everything below it changed.
  void Moved();
  void Refresh() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};

  // The world values, computed in the same order as from scratch, so a
  // cached pose is the same to the last bit as a fresh one.
  mutable glm::mat4 local_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 inverse_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable bool localStale_ = true;
  mutable bool stale_ = true;
  mutable bool inverseStale_ = true;
  // Every transform below this one is stale too: a change stops here.
  mutable bool allStale_ = true;
  uint32_t poseVersion_ = 0;
};

}  // namespace engine
