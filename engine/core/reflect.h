#pragma once
// Field codecs: how each field type reads from and writes to scene JSON.
// Only .cpp files include this (it pulls in the JSON library).
//
// Scene JSON for references: an object, transform or component reference is
// the path of an object within the file ("Canvas/Pause/Resume"); a component
// reference takes the first component of the field's type on that object.
// Assets are paths under assets/. null or "" is no reference.
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/field_access.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/math/types.h"
#include "engine/core/asset_cache.h"

namespace engine {

using Json = nlohmann::json;

// A reference waiting for every object of the file to exist.
struct RefFixup {
  void* field;
  std::string path;
  // Sets the field from the target object; false when the target lacks what
  // the field needs (the text says what).
  bool (*resolve)(void* field, GameObject* target, std::string& why);
  std::string where;
};

class ReadCtx {
 public:
  std::string file;
  std::string objectPath;
  std::string component;
  std::vector<std::string> fieldPath;
  std::vector<RefFixup> fixups;
  // Copying a live object: the assets its fields held, by index.
  const std::vector<std::shared_ptr<const void>>* assets = nullptr;
  bool failed = false;
  std::string error;

  void Fail(const std::string& what);
  std::string Where() const;
  std::string FieldPathText() const;
};

class WriteCtx {
 public:
  // Maps an object to the text that reads back as the same reference.
  std::function<std::string(GameObject*)> refText;
  // Copying a live object: assets are handed over as they are (made in
  // code or loaded), not by path.
  std::vector<std::shared_ptr<const void>>* assets = nullptr;
};

class FieldBase {
 public:
  explicit FieldBase(std::string n) : name(std::move(n)) {}
  virtual ~FieldBase() = default;
  virtual void Read(void* obj, const Json& j, ReadCtx& ctx) const = 0;
  virtual Json Write(const void* obj, WriteCtx& ctx) const = 0;
  // The member inside `obj` (typed access by name, field_access.h).
  virtual void* Address(void* obj) const = 0;
  std::string name;
  FieldKind kind = FieldKind::Other;
};

std::string JsonKind(const Json& j);

template <class T, class Enable = void>
struct Codec;

// Enumerations may name their values: specialise EnumNames<E> with
// `static constexpr const char* names[] = {...}` (index = value).
template <class E>
struct EnumNames;

// Assets: specialise AssetTraits<T> with
//   static std::shared_ptr<const T> Load(const std::string& path, std::string& why);
//   static std::string PathOf(const T&);
template <class T>
struct AssetTraits;

// ---- plain values ----

template <>
struct Codec<bool> {
  static void Read(const Json& j, bool& v, ReadCtx& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected true or false, got " + JsonKind(j));
    v = j.get<bool>();
  }
  static Json Write(const bool& v, WriteCtx&) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& v, ReadCtx& ctx) {
    // Checked as a double first: converting a number beyond the type's range is undefined.
    const double d = j.is_number() ? j.get<double>() : 0.5;
    if (j.is_number() && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
        d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0) {
      if (j.is_number_integer()) {
        v = j.is_number_unsigned() ? static_cast<T>(j.get<unsigned long long>()) : static_cast<T>(j.get<long long>());
        return;
      }
      if (d == std::floor(d)) {
        v = static_cast<T>(d);
        return;
      }
    }
    ctx.Fail("expected a whole number in the range of the field, got " + JsonKind(j));
  }
  static Json Write(const T& v, WriteCtx&) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& j, T& v, ReadCtx& ctx) {
    if (!j.is_number() || (sizeof(T) < sizeof(double) && !(std::fabs(j.get<double>()) <= 3.4028234663852886e38)))
      return ctx.Fail("expected a number in the range of the field, got " + JsonKind(j));
    v = j.get<T>();
  }
  static Json Write(const T& v, WriteCtx&) { return v; }
};

template <>
struct Codec<std::string> {
  static void Read(const Json& j, std::string& v, ReadCtx& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a string, got " + JsonKind(j));
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v, WriteCtx&) { return v; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const Json& j, E& v, ReadCtx& ctx) {
    if (j.is_number_integer()) {
      v = static_cast<E>(j.get<int>());
      return;
    }
    if constexpr (requires { EnumNames<E>::names; }) {
      if (j.is_string()) {
        const std::string s = j.get<std::string>();
        int i = 0;
        for (const char* n : EnumNames<E>::names) {
          if (s == n) {
            v = static_cast<E>(i);
            return;
          }
          ++i;
        }
        return ctx.Fail("unknown value \"" + s + "\"");
      }
    }
    ctx.Fail("expected an enumeration value, got " + JsonKind(j));
  }
  static Json Write(const E& v, WriteCtx&) {
    if constexpr (requires { EnumNames<E>::names; }) {
      const int i = static_cast<int>(v);
      int count = 0;
      for (const char* n : EnumNames<E>::names) {
        if (count == i) return n;
        ++count;
      }
    }
    return static_cast<int>(v);
  }
};

void ReadFloats(const Json& j, float* out, int n, ReadCtx& ctx, const char* what);

template <>
struct Codec<Vector2> {
  static void Read(const Json& j, Vector2& v, ReadCtx& ctx) { ReadFloats(j, &v.x, 2, ctx, "[x, y]"); }
  static Json Write(const Vector2& v, WriteCtx&) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vector3> {
  static void Read(const Json& j, Vector3& v, ReadCtx& ctx) { ReadFloats(j, &v.x, 3, ctx, "[x, y, z]"); }
  static Json Write(const Vector3& v, WriteCtx&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Vector4> {
  static void Read(const Json& j, Vector4& v, ReadCtx& ctx) { ReadFloats(j, &v.x, 4, ctx, "[x, y, z, w]"); }
  static Json Write(const Vector4& v, WriteCtx&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quaternion> {
  static void Read(const Json& j, Quaternion& q, ReadCtx& ctx) {
    Vector3 e{};
    ReadFloats(j, &e.x, 3, ctx, "Euler angles [x, y, z]");
    q = Euler(e);
  }
  static Json Write(const Quaternion& q, WriteCtx& c) { return Codec<Vector3>::Write(EulerAngles(q), c); }
};
template <>
struct Codec<Color> {
  static void Read(const Json& j, Color& c, ReadCtx& ctx) {
    if (j.is_array() && j.size() == 3) {
      float f[3];
      ReadFloats(j, f, 3, ctx, "[r, g, b] or [r, g, b, a]");
      c = {f[0], f[1], f[2], 1};
      return;
    }
    ReadFloats(j, &c.r, 4, ctx, "[r, g, b] or [r, g, b, a]");
  }
  static Json Write(const Color& c, WriteCtx&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, ReadCtx& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list, got " + JsonKind(j));
    v.clear();
    v.resize(j.size());  // sized first: fixups keep pointers to the elements
    for (size_t i = 0; i < j.size() && !ctx.failed; ++i) {
      ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        Codec<bool>::Read(j[i], b, ctx);
        v[i] = b;
      } else {
        Codec<T>::Read(j[i], v[i], ctx);
      }
      ctx.fieldPath.pop_back();
    }
  }
  static Json Write(const std::vector<T>& v, WriteCtx& ctx) {
    Json a = Json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) a.push_back(static_cast<bool>(v[i]));
      else a.push_back(Codec<T>::Write(v[i], ctx));
    }
    return a;
  }
};

// ---- references ----

template <class T>
struct RefResolver {
  static bool Resolve(void* field, GameObject* target, std::string& why) {
    auto* ref = static_cast<Ref<T>*>(field);
    if constexpr (std::is_same_v<T, GameObject>) {
      *ref = target;
      (void)why;
      return true;
    } else if constexpr (std::is_same_v<T, Transform>) {
      *ref = &target->transform();
      (void)why;
      return true;
    } else {
      T* c = target->GetComponent<T>();
      if (!c) {
        why = std::string("has no ") + T::kTypeName;
        return false;
      }
      *ref = c;
      return true;
    }
  }
};

template <class T>
GameObject* RefObject(const Ref<T>& r) {
  T* p = r.get();
  if (!p) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) return p;
  else if constexpr (std::is_same_v<T, Transform>) return &p->gameObject();
  else return &p->gameObject();
}

template <class T>
struct Codec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, ReadCtx& ctx) {
    v.reset();
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.Fail("expected an object path, got " + JsonKind(j));
    const std::string path = j.get<std::string>();
    if (path.empty()) return;
    ctx.fixups.push_back({&v, path, &RefResolver<T>::Resolve, ctx.Where()});
  }
  static Json Write(const Ref<T>& v, WriteCtx& ctx) {
    GameObject* o = RefObject(v);
    if (!o) return nullptr;
    return ctx.refText(o);
  }
};

// ---- assets ----

template <class T>
struct Codec<std::shared_ptr<const T>> {
  static void Read(const Json& j, std::shared_ptr<const T>& v, ReadCtx& ctx) {
    v.reset();
    if (j.is_null()) return;
    if (j.is_object() && ctx.assets) {
      const auto it = j.find("copyOf");
      if (it != j.end() && it->is_number_unsigned() && it->template get<size_t>() < ctx.assets->size()) {
        v = std::static_pointer_cast<const T>((*ctx.assets)[it->template get<size_t>()]);
        return;
      }
    }
    if (!j.is_string()) return ctx.Fail("expected an asset path, got " + JsonKind(j));
    const std::string path = j.get<std::string>();
    if (path.empty()) return;
    std::string why;
    v = AssetCache::Load<T>(path, why);
    if (!v) ctx.Fail("asset \"" + path + "\": " + why);
  }
  static Json Write(const std::shared_ptr<const T>& v, WriteCtx& ctx) {
    if (!v) return nullptr;
    if (ctx.assets) {
      ctx.assets->push_back(v);
      return Json{{"copyOf", ctx.assets->size() - 1}};
    }
    return AssetTraits<T>::PathOf(*v);
  }
};

// ---- messages and events ----

template <>
struct Codec<MessageArg> {
  static void Read(const Json& j, MessageArg& v, ReadCtx& ctx);
  static Json Write(const MessageArg& v, WriteCtx& ctx);
};

template <>
struct Codec<Event> {
  static void Read(const Json& j, Event& v, ReadCtx& ctx);
  static Json Write(const Event& v, WriteCtx& ctx);
};

// ---- fields and records ----

template <class C, class M>
class FieldImpl : public FieldBase {
 public:
  FieldImpl(std::string n, M C::*m) : FieldBase(std::move(n)), member_(m) { kind = FieldKindOf<M>(); }
  void* Address(void* obj) const override { return &(Self(obj)->*member_); }
  void Read(void* obj, const Json& j, ReadCtx& ctx) const override {
    ctx.fieldPath.push_back(name);
    Codec<M>::Read(j, Self(obj)->*member_, ctx);
    ctx.fieldPath.pop_back();
  }
  Json Write(const void* obj, WriteCtx& ctx) const override {
    return Codec<M>::Write(Self(const_cast<void*>(obj))->*member_, ctx);
  }

 private:
  static C* Self(void* obj) {
    if constexpr (std::is_base_of_v<Component, C>) return static_cast<C*>(static_cast<Component*>(obj));
    else return static_cast<C*>(obj);
  }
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

void ReadRecord(const StructInfo& info, void* obj, const Json& j, ReadCtx& ctx);
Json WriteRecord(const StructInfo& info, const void* obj, WriteCtx& ctx);

template <class S>
struct Codec<S, std::enable_if_t<std::is_class_v<S> && requires(StructBuilder<S>& b) { S::Reflect(b); }>> {
  static void Read(const Json& j, S& v, ReadCtx& ctx) { ReadRecord(StructInfoOf<S>(), &v, j, ctx); }
  static Json Write(const S& v, WriteCtx& ctx) { return WriteRecord(StructInfoOf<S>(), &v, ctx); }
};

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

// ---- components ----

// Reads the fields of one component entry; "type" and "enabled" are handled
// by the caller.
void ReadComponentFields(Component& c, const Json& entry, ReadCtx& ctx);
Json WriteComponent(const Component& c, WriteCtx& ctx);

}  // namespace engine
