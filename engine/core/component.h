#pragma once
// Behaviour lives in components attached to game objects. The world calls:
// Awake (once, when the object is first active), OnEnable/OnDisable, Start
// (once, before the first per-frame call, only while enabled), Update,
// FixedUpdate (per physics step), LateUpdate, OnGUI, and the contact and
// trigger callbacks. Constructors must have no side effects: scenes build
// components to validate them and may throw them away.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/message.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
template <class T>
class TypeBuilder;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const TypeInfo& type() const { return *type_; }
  const std::string& typeName() const { return type_->name; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool destroyPending() const { return destroyPending_; }

  // Lifecycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDestroy() {}
  // A load-time check of the fields a scene file set: empty when they make
  // sense together, else what is wrong (the load fails with it).
  virtual std::string CheckFields() const { return {}; }
  // Contacts and triggers (delivered by the physics layer).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // Timed routines: run at once up to their first wait, then resumed by the
  // world. They belong to this component and stop when its object is
  // deactivated or destroyed, not when the component is merely disabled.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::string_view name, Routine routine);
  void StopRoutine(std::string_view name);  // every instance of the name
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

  // Scheduled calls on game time: after `delay`, then every `period` seconds
  // (period <= 0: once). CancelInvoke stops all of this component's calls.
  void Invoke(std::string_view name, std::function<void()> fn, float delay);
  void InvokeRepeating(std::string_view name, std::function<void()> fn, float delay, float period);
  template <class T>
  void InvokeRepeating(std::string_view name, void (T::*fn)(), float delay, float period) {
    T* self = static_cast<T*>(this);
    InvokeRepeating(name, [self, fn] { (self->*fn)(); }, delay, period);
  }
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

  // Convenience lookups on the owning object.
  template <class T>
  T* GetComponent() const;
  void SendMessage(std::string_view message, const MessageArg& arg = {}) const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint64_t seq_ = 0;  // creation order
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableDelivered_ = false;  // OnEnable delivered without a matching OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  bool dead_ = false;
};

}  // namespace engine
