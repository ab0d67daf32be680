#pragma once
// Scene fields and message handlers of component types and plain records.
// A component declares them once, next to the class:
//
//   void Spinner::Reflect(engine::TypeBuilder<Spinner>& t) {
//     t.field("speed", &Spinner::speed).message("Stop", &Spinner::Stop);
//     ZORN_FIELD(t, axis);  // the same as t.field("axis", &Spinner::axis)
//   }
//
// A field is data: its name, where it lives in the object and what kind of
// value it is. Nothing here reads or writes JSON; the codecs for every kind
// are built once, in the reflection unit (field_codecs.h, used by the scene
// code only).
//
// Field types: bool, integers, float, double, std::string, enumerations
// (named by EnumNames<E>, else numbers), Vector2/3/4, Quaternion (Euler
// degrees), Color, Ref<T> (object, transform or component references),
// std::shared_ptr<const T> assets (AssetTraits<T>, included where the field
// is declared; loads go through the AssetCache), MessageArg, Event, records with a StructBuilder Reflect, and
// std::vector of any of these.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/asset_cache.h"
#include "engine/core/event.h"
#include "engine/core/field_access.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/math/types.h"

namespace engine {

// Enumerations may name their values: specialise EnumNames<E> with
// `static constexpr const char* names[] = {...}` (index = value).
template <class E>
struct EnumNames;

// Assets: specialise AssetTraits<T> with
//   static std::shared_ptr<const T> Load(const std::string& path, std::string& why);
//   static std::string PathOf(const T&);
template <class T>
struct AssetTraits;

struct StructInfo;

enum class ValueKind : uint8_t {
  Bool,
  Int,     // signed integer of `size` bytes
  UInt,    // unsigned integer of `size` bytes
  Float,
  Double,
  String,
  Enum,    // enumeration of `size` bytes (`isSigned` underlying type)
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Ref,
  Asset,
  MessageArg,
  Event,
  Record,
  List,
  BoolList,  // std::vector<bool>: its elements have no address
};

// What a value type is, for the codecs. One per C++ type, made on first use.
struct ValueType {
  ValueKind kind = ValueKind::Bool;
  uint8_t size = 0;
  bool isSigned = false;
  // Enum: value names (index = value), when EnumNames<E> gives them.
  const char* const* names = nullptr;
  int nameCount = 0;
  // Ref: sets the field from a target object (false and why when it lacks
  // what the field needs), reads the object it points at, empties it.
  bool (*resolve)(void* field, GameObject* target, std::string& why) = nullptr;
  GameObject* (*refObject)(const void* field) = nullptr;
  void (*clear)(void* field) = nullptr;  // Ref and Asset
  // Asset: loads `path` into the field (through the AssetCache); what the
  // field holds, type-erased, and puts such a one back (copies of live
  // objects); the path of what it holds (not empty).
  bool (*loadAsset)(void* field, const std::string& path, std::string& why) = nullptr;
  std::shared_ptr<const void> (*getAsset)(const void* field) = nullptr;
  void (*setAsset)(void* field, std::shared_ptr<const void> asset) = nullptr;
  std::string (*assetPath)(const void* field) = nullptr;
  // Record: its fields.
  const StructInfo& (*record)() = nullptr;
  // List: element type; size; clear then resize; element address.
  const ValueType* element = nullptr;
  size_t (*listSize)(const void* list) = nullptr;
  void (*listResize)(void* list, size_t n) = nullptr;
  void* (*listAt)(void* list, size_t i) = nullptr;
  // BoolList: element get and set.
  bool (*boolAt)(const void* list, size_t i) = nullptr;
  void (*setBoolAt)(void* list, size_t i, bool v) = nullptr;
};

template <class M>
const ValueType& ValueTypeOf();

// A declared field: name, value type, and where it lives in an object of its
// class (for components, `obj` is the Component*).
class FieldBase {
 public:
  FieldBase(std::string n, const ValueType& t) : name(std::move(n)), type(&t) {}
  virtual ~FieldBase() = default;
  // The member inside `obj` (typed access by name, field_access.h).
  virtual void* Address(void* obj) const = 0;
  const void* Address(const void* obj) const { return Address(const_cast<void*>(obj)); }
  std::string name;
  const ValueType* type;
  FieldKind kind = FieldKind::Other;
};

template <class C, class M>
class FieldImpl final : public FieldBase {
 public:
  FieldImpl(std::string n, M C::*m) : FieldBase(std::move(n), ValueTypeOf<M>()), member_(m) {
    kind = FieldKindOf<M>();
  }
  void* Address(void* obj) const override {
    C* self;
    if constexpr (std::is_base_of_v<Component, C>) self = static_cast<C*>(static_cast<Component*>(obj));
    else self = static_cast<C*>(obj);
    return &(self->*member_);
  }

 private:
  M C::*member_;
};

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::field(const char* name, M T::*member) {
  info_.fields.push_back(std::make_unique<FieldImpl<T, M>>(name, member));
  return *this;
}

// Plain records (Level_Data and the like) declare
//   static void Reflect(engine::StructBuilder<Level_Data>& s);
struct StructInfo {
  std::vector<std::unique_ptr<FieldBase>> fields;
};

template <class S>
class StructBuilder {
 public:
  using Type = S;
  explicit StructBuilder(StructInfo& info) : info_(info) {}
  template <class M>
  StructBuilder& field(const char* name, M S::*member) {
    info_.fields.push_back(std::make_unique<FieldImpl<S, M>>(name, member));
    return *this;
  }

 private:
  StructInfo& info_;
};

template <class S>
const StructInfo& StructInfoOf() {
  static const StructInfo info = [] {
    StructInfo i;
    StructBuilder<S> b(i);
    S::Reflect(b);
    return i;
  }();
  return info;
}

// A field whose scene name is the member's own name, written once:
//   ZORN_FIELD(t, hitPoints);   // t.field("hitPoints", &FPSPlayer::hitPoints)
#define ZORN_FIELD(builder, member) \
  (builder).field(#member, &std::remove_reference_t<decltype(builder)>::Type::member)

// ---- value types ----

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<std::shared_ptr<const T>> : std::true_type {
  using Asset = T;
};
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class>
inline constexpr bool kNoCodec = false;

template <class T>
bool ResolveRef(void* field, GameObject* target, std::string& why) {
  auto* ref = static_cast<Ref<T>*>(field);
  if constexpr (std::is_same_v<T, GameObject>) {
    *ref = target;
  } else if constexpr (std::is_same_v<T, Transform>) {
    *ref = &target->transform();
  } else {
    T* c = target->GetComponent<T>();
    if (!c) {
      why = std::string("has no ") + T::kTypeName;
      return false;
    }
    *ref = c;
  }
  return true;
}

template <class T>
GameObject* RefObject(const void* field) {
  T* p = static_cast<const Ref<T>*>(field)->get();
  if (!p) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) return p;
  else return &p->gameObject();
}

template <class T>
void Clear(void* field) {
  static_cast<T*>(field)->reset();
}

template <class T>
bool LoadAsset(void* field, const std::string& path, std::string& why) {
  auto& v = *static_cast<std::shared_ptr<const T>*>(field);
  v = AssetCache::Load<T>(path, why);
  return v != nullptr;
}

template <class T>
std::shared_ptr<const void> GetAsset(const void* field) {
  return *static_cast<const std::shared_ptr<const T>*>(field);
}

template <class T>
void SetAsset(void* field, std::shared_ptr<const void> asset) {
  *static_cast<std::shared_ptr<const T>*>(field) = std::static_pointer_cast<const T>(std::move(asset));
}

template <class T>
std::string AssetPath(const void* field) {
  return AssetTraits<T>::PathOf(**static_cast<const std::shared_ptr<const T>*>(field));
}

template <class L>
size_t ListSize(const void* list) {
  return static_cast<const L*>(list)->size();
}
template <class L>
void ListResize(void* list, size_t n) {
  auto& v = *static_cast<L*>(list);
  v.clear();
  v.resize(n);
}
template <class L>
void* ListAt(void* list, size_t i) {
  return &(*static_cast<L*>(list))[i];
}
inline bool BoolAt(const void* list, size_t i) { return (*static_cast<const std::vector<bool>*>(list))[i]; }
inline void SetBoolAt(void* list, size_t i, bool v) { (*static_cast<std::vector<bool>*>(list))[i] = v; }

template <class M>
ValueType MakeValueType() {
  ValueType t;
  if constexpr (std::is_same_v<M, bool>) {
    t.kind = ValueKind::Bool;
  } else if constexpr (std::is_integral_v<M>) {
    t.kind = std::is_signed_v<M> ? ValueKind::Int : ValueKind::UInt;
    t.size = sizeof(M);
  } else if constexpr (std::is_same_v<M, float>) {
    t.kind = ValueKind::Float;
  } else if constexpr (std::is_same_v<M, double>) {
    t.kind = ValueKind::Double;
  } else if constexpr (std::is_same_v<M, std::string>) {
    t.kind = ValueKind::String;
  } else if constexpr (std::is_enum_v<M>) {
    t.kind = ValueKind::Enum;
    t.size = sizeof(M);
    t.isSigned = std::is_signed_v<std::underlying_type_t<M>>;
    if constexpr (requires { EnumNames<M>::names; }) {
      t.names = EnumNames<M>::names;
      t.nameCount = static_cast<int>(std::size(EnumNames<M>::names));
    }
  } else if constexpr (std::is_same_v<M, Vector2>) {
    t.kind = ValueKind::Vector2;
  } else if constexpr (std::is_same_v<M, Vector3>) {
    t.kind = ValueKind::Vector3;
  } else if constexpr (std::is_same_v<M, Vector4>) {
    t.kind = ValueKind::Vector4;
  } else if constexpr (std::is_same_v<M, Quaternion>) {
    t.kind = ValueKind::Quaternion;
  } else if constexpr (std::is_same_v<M, Color>) {
    t.kind = ValueKind::Color;
  } else if constexpr (std::is_same_v<M, MessageArg>) {
    t.kind = ValueKind::MessageArg;
  } else if constexpr (std::is_same_v<M, Event>) {
    t.kind = ValueKind::Event;
  } else if constexpr (IsRef<M>::value) {
    using T = typename IsRef<M>::Target;
    t.kind = ValueKind::Ref;
    t.resolve = &ResolveRef<T>;
    t.refObject = &RefObject<T>;
    t.clear = &Clear<M>;
  } else if constexpr (IsAsset<M>::value) {
    using T = typename IsAsset<M>::Asset;
    t.kind = ValueKind::Asset;
    t.loadAsset = &LoadAsset<T>;
    t.getAsset = &GetAsset<T>;
    t.setAsset = &SetAsset<T>;
    t.assetPath = &AssetPath<T>;
    t.clear = &Clear<M>;
  } else if constexpr (std::is_same_v<M, std::vector<bool>>) {
    t.kind = ValueKind::BoolList;
    t.listSize = &ListSize<M>;
    t.listResize = &ListResize<M>;
    t.boolAt = &BoolAt;
    t.setBoolAt = &SetBoolAt;
  } else if constexpr (IsList<M>::value) {
    t.kind = ValueKind::List;
    t.element = &ValueTypeOf<typename IsList<M>::Element>();
    t.listSize = &ListSize<M>;
    t.listResize = &ListResize<M>;
    t.listAt = &ListAt<M>;
  } else if constexpr (std::is_class_v<M> && requires(StructBuilder<M>& b) { M::Reflect(b); }) {
    t.kind = ValueKind::Record;
    t.record = &StructInfoOf<M>;
  } else {
    static_assert(kNoCodec<M>, "no scene codec for this field type");
  }
  return t;
}
}  // namespace detail

template <class M>
const ValueType& ValueTypeOf() {
  static const ValueType t = detail::MakeValueType<M>();
  return t;
}

// ---- message handlers ----

namespace detail {
bool ArgAsInt(const MessageArg& a, int& out);
bool ArgAsFloat(const MessageArg& a, float& out);
bool ArgAsBool(const MessageArg& a, bool& out);
bool ArgAsString(const MessageArg& a, std::string& out);
bool ArgAsObject(const MessageArg& a, GameObject*& out);

template <class T, class Fn>
struct MessageCall;

template <class T>
struct MessageCall<T, void()> {
  static bool Call(Component* self, const void* fn, const MessageArg&) {
    (static_cast<T*>(self)->**static_cast<void (T::* const*)()>(fn))();
    return true;
  }
};
#define ZORN_MESSAGE_CALL(PARAM, LOCAL, CONVERT)                                       \
  template <class T>                                                                   \
  struct MessageCall<T, void(PARAM)> {                                                 \
    static bool Call(Component* self, const void* fn, const MessageArg& a) {           \
      LOCAL v{};                                                                       \
      if (!CONVERT(a, v)) return false;                                                \
      (static_cast<T*>(self)->**static_cast<void (T::* const*)(PARAM)>(fn))(v);        \
      return true;                                                                     \
    }                                                                                  \
  };
ZORN_MESSAGE_CALL(int, int, ArgAsInt)
ZORN_MESSAGE_CALL(float, float, ArgAsFloat)
ZORN_MESSAGE_CALL(bool, bool, ArgAsBool)
ZORN_MESSAGE_CALL(const std::string&, std::string, ArgAsString)
ZORN_MESSAGE_CALL(std::string, std::string, ArgAsString)
ZORN_MESSAGE_CALL(GameObject*, GameObject*, ArgAsObject)
#undef ZORN_MESSAGE_CALL
}  // namespace detail

template <class T>
template <class Fn>
TypeBuilder<T>& TypeBuilder<T>::message(const char* name, Fn T::*fn) {
  using Ptr = Fn T::*;
  auto stored = std::make_shared<Ptr>(fn);
  info_.messages.push_back({name, &detail::MessageCall<T, Fn>::Call, std::shared_ptr<void>(stored, stored.get())});
  return *this;
}

}  // namespace engine
