#pragma once
// Component types by name. A component class declares
//   static constexpr const char* kTypeName = "Spinner";
//   static void Reflect(engine::TypeBuilder<Spinner>& t);   // optional
//   static constexpr int kExecutionOrder = ...;  // optional (update_order.h)
// and TypeOf<T>() registers it on first use.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace engine {

template <class T>
class TypeBuilder;

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  const TypeInfo* Find(std::string_view name) const;
  TypeInfo* Register(const char* name, Component* (*create)(), uint32_t phases, int order,
                     const std::function<void(TypeInfo&)>& reflect);
  const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& types() const { return types_; }

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

namespace detail {
template <class T>
Component* Create() {
  return new T();
}
template <class T>
constexpr uint32_t PhasesOf() {
  uint32_t p = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) p |= kPhaseUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) p |= kPhaseFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) p |= kPhaseLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), decltype(&Component::OnGUI)>) p |= kPhaseGui;
  return p;
}
template <class T>
constexpr int OrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) return T::kExecutionOrder;
  return 0;
}
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo* info = TypeRegistry::Instance().Register(
      T::kTypeName, &detail::Create<T>, detail::PhasesOf<T>(), detail::OrderOf<T>(), [](TypeInfo& ti) {
        if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
          TypeBuilder<T> b(ti);
          T::Reflect(b);
        }
      });
  return *info;
}

// Declared here so headers stay light; the member templates live in
// engine/core/reflect.h, which the .cpp file declaring the fields includes.
template <class T>
class TypeBuilder {
 public:
  using Type = T;
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  template <class M>
  TypeBuilder& field(const char* name, M T::*member);
  // A field the component inherits from a plain base (state it shares with
  // components of other folders through that base).
  template <class M, class B, class = std::enable_if_t<std::is_base_of_v<B, T> && !std::is_same_v<B, T>>>
  TypeBuilder& field(const char* name, M B::*member) {
    return field(name, static_cast<M T::*>(member));
  }
  // Handlers: void(), void(int), void(float), void(bool), void(const std::string&), void(GameObject*).
  template <class Fn>
  TypeBuilder& message(const char* name, Fn T::*fn);
  // The same for a handler inherited from a base.
  template <class Fn, class B, class = std::enable_if_t<std::is_base_of_v<B, T> && !std::is_same_v<B, T>>>
  TypeBuilder& message(const char* name, Fn B::*fn) {
    return message(name, static_cast<Fn T::*>(fn));
  }
  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

}  // namespace engine
