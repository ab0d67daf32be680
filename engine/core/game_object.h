#pragma once
// A scene object: name, tag, layer, active flag, transform, components.
// Owned by the world; reach it through Ref<GameObject> to outlive it safely.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/message.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace engine {

class Component;
class World;
struct TypeInfo;

class GameObject : public Object {
 public:
  GameObject(World* world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  bool CompareTag(std::string_view t) const { return tag == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroyPending() const { return destroyPending_; }
  // Kept across scene loads (World::DontDestroyOnLoad).
  bool keptAcrossLoads() const { return persistent_; }

  // Components.
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // Depth-first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Messages by operation name: to every component here (SendMessage), here
  // and then up through the ancestors (SendMessageUpwards), or here and down
  // through the children (BroadcastMessage). A missing receiver is fine.
  // Returns how many handlers ran.
  //
  // Messages reach objects that are active in the hierarchy only: an
  // inactive object (and an inactive subtree of a broadcast) gets nothing,
  // as its components are asleep: one never woken has had no Awake, and
  // could start no routine or scheduled call from the handler. Disabled
  // components of active objects do get them (like direct calls).
  int SendMessage(std::string_view message, const MessageArg& arg = {});
  int SendMessageUpwards(std::string_view message, const MessageArg& arg = {});
  int BroadcastMessage(std::string_view message, const MessageArg& arg = {});
  // A call set in the scene (button clicks, event calls, run scripts): the
  // operation runs on this object's components whether or not it is
  // active, as a direct call would, so such calls can show hidden objects.
  int Call(std::string_view operation, const MessageArg& arg = {});

  // Path from the scene root, "Root/Child/Leaf".
  std::string Path() const;

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  Component* Attach(std::unique_ptr<Component> c, const TypeInfo& type);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
  template <class T>
  T* FindInChildren(bool includeInactive) const;

  World* world_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when placed in the world
  bool destroyPending_ = false;
  bool persistent_ = false;  // survives scene loads
  bool staged_ = false;      // built by a scene load, not yet part of the scene
  bool dead_ = false;
};


template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponent(TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->dead_)
      if (T* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (!c->dead_)
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (!c->dead_)
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* child : transform_.children_) child->owner_->CollectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::FindInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children_)
    if (T* t = child->owner_->FindInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  return FindInChildren<T>(includeInactive);
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  CollectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent_)
    if (T* c = t->owner_->GetComponent<T>()) return c;
  return nullptr;
}

// Shows or hides an object through a reference that may read as absent.
inline void SetActive(const Ref<GameObject>& o, bool active) {
  if (GameObject* g = o.get()) g->SetActive(active);
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
