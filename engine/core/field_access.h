#pragma once
// Typed access to a component's reflected fields by name, without going
// through JSON: animation curves, tools and tests read and write fields as
// the scene files name them. Only the plain kinds below are reachable; other
// fields (references, assets, lists, records) answer "no such field".
#include <string_view>
#include <type_traits>

#include "engine/math/types.h"

namespace engine {

class Component;
struct TypeInfo;

enum class FieldKind : unsigned char { Other, Bool, Int, Float, Vector2, Vector3, Vector4, Quaternion, Color };

template <class M>
constexpr FieldKind FieldKindOf() {
  if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
  else if constexpr (std::is_same_v<M, int>) return FieldKind::Int;
  else if constexpr (std::is_same_v<M, float>) return FieldKind::Float;
  else if constexpr (std::is_same_v<M, Vector2>) return FieldKind::Vector2;
  else if constexpr (std::is_same_v<M, Vector3>) return FieldKind::Vector3;
  else if constexpr (std::is_same_v<M, Vector4>) return FieldKind::Vector4;
  else if constexpr (std::is_same_v<M, Quaternion>) return FieldKind::Quaternion;
  else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
  else return FieldKind::Other;
}

// How many float parts a kind has (x y z w, or r g b a); 0 for the others.
int FloatParts(FieldKind kind);

// Where a field lives in one component. Valid while the component lives.
struct FieldSlot {
  FieldKind kind = FieldKind::Other;
  void* address = nullptr;
  explicit operator bool() const { return address != nullptr; }
};

// The kind of a type's field, Other when it has none of that name.
FieldKind FieldKindByName(const TypeInfo& type, std::string_view name);
// Empty when the component has no plain field of that name.
FieldSlot FindFieldSlot(Component& c, std::string_view name);

// False (and nothing changed) when there is no such field or it is of
// another kind.
template <class T>
bool GetField(Component& c, std::string_view name, T& out) {
  const FieldSlot s = FindFieldSlot(c, name);
  if (!s || s.kind != FieldKindOf<T>()) return false;
  out = *static_cast<const T*>(s.address);
  return true;
}

template <class T>
bool SetField(Component& c, std::string_view name, const T& value) {
  const FieldSlot s = FindFieldSlot(c, name);
  if (!s || s.kind != FieldKindOf<T>()) return false;
  *static_cast<T*>(s.address) = value;
  return true;
}

}  // namespace engine
