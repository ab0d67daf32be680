// The reflection unit: the one place field codecs and message argument
// conversions are built.
#include "engine/core/field_codecs.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>

#include "engine/core/reflect.h"

#include "engine/core/json_text.h"

namespace engine {

// Describes a value for error text. Scalars show what they hold, while lists and objects are named
// by kind alone, so a large one does not flood the message.
std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case Json::value_t::string: return QuotedExcerpt(j.get_ref<const std::string&>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return j.dump();
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "a value";
  }
}

std::string ReadCtx::FieldPathText() const {
  std::string s;
  for (const auto& p : fieldPath) {
    // An index joins the name before it without a dot: "calls", "[2]", "target" become
    // calls[2].target.
    if (!s.empty() && p[0] != '[') s += ".";
    s += p;
  }
  return s;
}

// Empty parts are left out, so a failure met before any component was entered names just the file
// and the object.
std::string ReadCtx::Where() const {
  std::string s = "\"" + file + "\"";
  if (!objectPath.empty()) s += ": object " + QuotedExcerpt(objectPath, 200);
  if (!component.empty()) s += ", component " + QuotedExcerpt(component);
  if (!fieldPath.empty()) s += ", field " + QuotedExcerpt(FieldPathText(), 200);
  return s;
}

// The first failure wins and later ones are dropped. The location is taken from the context at
// this moment, so callers push the path segment before failing and pop it afterwards.
void ReadCtx::Fail(const std::string& what) {
  if (failed) return;
  failed = true;
  error = Where() + ": " + what;
}

namespace {

// Fills n consecutive floats starting at out. The vector and colour cases pass the address of
// their first member, so those members must stay adjacent and in this order.
void ReadFloats(const Json& j, float* out, int n, ReadCtx& ctx, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    return ctx.Fail(std::string("expected ") + what + ", got " + JsonKind(j));
  for (int i = 0; i < n; ++i) {
    // Each element is checked as a double before it is narrowed to float. The message shows an
    // excerpt of the whole list here, because its kind and length were already right.
    if (!j[i].is_number() || !FitsFloat(j[i].get<double>()))
      return ctx.Fail(std::string("expected ") + what + ", got " + JsonExcerpt(j));
    out[i] = j[i].get<float>();
  }
}

// Integers and enumerations of any width, as the declared type would take them.
void StoreInteger(void* p, uint8_t size, bool isSigned, long long v) {
  // Picks the exact width to write, so bytes beside the field are not touched; any size other than
  // 1, 2 or 4 is taken as 8. The casts do no range check. Both arms are cast to void because the
  // two assignments have different types.
  switch (size) {
    case 1: isSigned ? void(*static_cast<int8_t*>(p) = static_cast<int8_t>(v)) : void(*static_cast<uint8_t*>(p) = static_cast<uint8_t>(v)); break;
    case 2: isSigned ? void(*static_cast<int16_t*>(p) = static_cast<int16_t>(v)) : void(*static_cast<uint16_t*>(p) = static_cast<uint16_t>(v)); break;
    case 4: isSigned ? void(*static_cast<int32_t*>(p) = static_cast<int32_t>(v)) : void(*static_cast<uint32_t*>(p) = static_cast<uint32_t>(v)); break;
    default: isSigned ? void(*static_cast<int64_t*>(p) = static_cast<int64_t>(v)) : void(*static_cast<uint64_t*>(p) = static_cast<uint64_t>(v)); break;
  }
}

// Reading through the type of the right width extends the sign: a one-byte field holding 0xFF
// gives -1 here and 255 from LoadUnsigned.
long long LoadSigned(const void* p, uint8_t size) {
  switch (size) {
    case 1: return *static_cast<const int8_t*>(p);
    case 2: return *static_cast<const int16_t*>(p);
    case 4: return *static_cast<const int32_t*>(p);
    default: return *static_cast<const int64_t*>(p);
  }
}

unsigned long long LoadUnsigned(const void* p, uint8_t size) {
  switch (size) {
    case 1: return *static_cast<const uint8_t*>(p);
    case 2: return *static_cast<const uint16_t*>(p);
    case 4: return *static_cast<const uint32_t*>(p);
    default: return *static_cast<const uint64_t*>(p);
  }
}

void ReadInteger(const ValueType& t, void* p, const Json& j, ReadCtx& ctx) {
  // Checked as a double first: a number beyond the field's range is refused, never converted.
  const bool isSigned = t.kind == ValueKind::Int;
  // A signed field loses one bit to the sign. One signed byte has 7 bits, so lo is -128 and hi is
  // 128; one unsigned byte runs from 0 to 256. The upper bound is excluded in the test below,
  // since a power of two is exact as a double while the largest 64-bit integers are not.
  const double bits = 8.0 * t.size - (isSigned ? 1 : 0);
  const double lo = isSigned ? -std::ldexp(1.0, static_cast<int>(bits)) : 0.0;
  const double hi = std::ldexp(1.0, static_cast<int>(bits));
  const double d = j.is_number() ? j.get<double>() : 0.5;
  if (j.is_number() && d >= lo && d < hi) {
    // The trip through long long keeps the bits: 2^63 for an unsigned 8-byte field turns negative
    // here and becomes 2^63 again when StoreInteger casts it back.
    if (j.is_number_unsigned()) return StoreInteger(p, t.size, isSigned, static_cast<long long>(j.get<unsigned long long>()));
    if (j.is_number_integer()) return StoreInteger(p, t.size, isSigned, j.get<long long>());
    // A number written with a fraction or exponent is accepted when it is whole, so 1e3 is stored
    // as 1000.
    if (d == std::floor(d)) return StoreInteger(p, t.size, isSigned, static_cast<long long>(d));
  }
  // Chooses the message: 300 for a one-byte field is whole but out of range, while 2.5 or a string
  // is not a whole number.
  const bool whole = j.is_number_integer() || (j.is_number() && d == std::floor(d));
  ctx.Fail(std::string(whole ? "expected a whole number in the range of the field" : "expected a whole number") +
           ", got " + JsonKind(j));
}

void ReadEnum(const ValueType& t, void* p, const Json& j, ReadCtx& ctx) {
  // A number is taken whether or not it has a name, which lets values that WriteEnum wrote as
  // numbers be read back.
  if (j.is_number_integer()) return StoreInteger(p, t.size, t.isSigned, j.get<int>());
  if (t.names && j.is_string()) {
    const std::string s = j.get<std::string>();
    // The position in the name list is the value, so matching the third name stores 2. Reordering
    // the names changes what existing scenes mean.
    for (int i = 0; i < t.nameCount; ++i)
      if (s == t.names[i]) return StoreInteger(p, t.size, t.isSigned, i);
    return ctx.Fail("unknown value \"" + s + "\"");
  }
  ctx.Fail("expected an enumeration value, got " + JsonKind(j));
}

Json WriteEnum(const ValueType& t, const void* p) {
  const int i = t.isSigned ? static_cast<int>(LoadSigned(p, t.size)) : static_cast<int>(LoadUnsigned(p, t.size));
  // A value outside the name list, or of an enumeration without names, is written as its number.
  if (t.names && i >= 0 && i < t.nameCount) return t.names[i];
  return i;
}

void ReadMessageArg(const Json& j, MessageArg& v, ReadCtx& ctx) {
  // The order of the tests decides the kind held. A whole number that does not fit an int falls
  // through to the float test, so 3000000000 is kept as a float; 2.0 is a float as well, because
  // JSON marks it as one.
  if (j.is_null()) v = std::monostate{};
  else if (j.is_boolean()) v = j.get<bool>();
  else if (j.is_number_integer() && FitsInt(j.get<double>())) v = j.get<int>();
  else if (j.is_number() && FitsFloat(j.get<double>())) v = j.get<float>();
  else if (j.is_string()) v = j.get<std::string>();
  else ctx.Fail("expected a number, string, true/false or null, got " + JsonKind(j));
}

Json WriteMessageArg(const MessageArg& v, WriteCtx& ctx) {
  return std::visit(
      [&](const auto& x) -> Json {
        using X = std::decay_t<decltype(x)>;
        // The branches are chosen at compile time for each alternative, since a monostate or a Ref
        // cannot be turned into Json by the plain return at the end.
        if constexpr (std::is_same_v<X, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<X, Ref<GameObject>>) {
          // A reference whose object is gone is written as null, the same as no argument.
          GameObject* o = x.get();
          return o ? Json(ctx.refText(o)) : Json(nullptr);
        } else return x;
      },
      v);
}

// [{"target": "Canvas/Game", "call": "PauseGame", "arg": 2}, ...]
void ReadEvent(const Json& j, Event& v, ReadCtx& ctx) {
  if (!j.is_array()) return ctx.Fail("expected a list of calls, got " + JsonKind(j));
  // Clearing first gives each call default values instead of leftovers. The list gets its full
  // size before any element is read, because a target waiting to be resolved may be remembered by
  // its address, and growing the list would move it.
  v.calls.clear();
  v.calls.resize(j.size());
  for (size_t i = 0; i < j.size() && !ctx.failed; ++i) {
    ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
    const Json& e = j[i];
    if (!e.is_object()) {
      ctx.Fail("expected {\"target\": path, \"call\": name}, got " + JsonKind(e));
    } else {
      // Keys are checked before values are read, so a misspelt "arg" is reported instead of being
      // silently dropped.
      for (auto it = e.begin(); it != e.end() && !ctx.failed; ++it) {
        if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
          ctx.fieldPath.push_back(it.key());
          ctx.Fail("unknown field");
          ctx.fieldPath.pop_back();
        }
      }
      if (!ctx.failed && (!e.contains("call") || !e["call"].is_string()))
        ctx.Fail("a call needs \"call\": the operation name");
      if (!ctx.failed) {
        v.calls[i].message = e["call"].get<std::string>();
        if (e.contains("target")) Codec<Ref<GameObject>>::Read(e["target"], v.calls[i].target, ctx);
        else ctx.Fail("a call needs \"target\": an object path");
        // Without "arg" the argument stays monostate, which the conversions at the end turn into
        // zero, false, an empty string or a null object.
        if (!ctx.failed && e.contains("arg")) ReadMessageArg(e["arg"], v.calls[i].arg, ctx);
      }
    }
    // Reached after a failure too, as the loop body has no early return; this keeps pushes and
    // pops of the path in balance.
    ctx.fieldPath.pop_back();
  }
}

Json WriteEvent(const Event& v, WriteCtx& ctx) {
  Json a = Json::array();
  for (const auto& c : v.calls) {
    Json e = Json::object();
    e["target"] = Codec<Ref<GameObject>>::Write(c.target, ctx);
    e["call"] = c.message;
    // An absent argument is left out, not written as null, which keeps the usual call short; both
    // forms read back as monostate.
    if (!std::holds_alternative<std::monostate>(c.arg)) e["arg"] = WriteMessageArg(c.arg, ctx);
    a.push_back(e);
  }
  return a;
}

}  // namespace

// Reads one value into raw memory. The pointer must address an object of the very C++ type that
// the ValueType was made from, since each case casts without a check. Failures are recorded in the
// context rather than thrown, so callers that loop must test ctx.failed.
void ReadValue(const ValueType& t, void* p, const Json& j, ReadCtx& ctx) {
  switch (t.kind) {
    case ValueKind::Bool:
      if (!j.is_boolean()) return ctx.Fail("expected true or false, got " + JsonKind(j));
      *static_cast<bool*>(p) = j.get<bool>();
      return;
    case ValueKind::Int:
    case ValueKind::UInt: return ReadInteger(t, p, j, ctx);
    case ValueKind::Float:
      if (!j.is_number() || !FitsFloat(j.get<double>()))
        return ctx.Fail("expected a number in the range of the field, got " + JsonKind(j));
      *static_cast<float*>(p) = j.get<float>();
      return;
    case ValueKind::Double:
      if (!j.is_number()) return ctx.Fail("expected a number, got " + JsonKind(j));
      *static_cast<double*>(p) = j.get<double>();
      return;
    case ValueKind::String:
      if (!j.is_string()) return ctx.Fail("expected a string, got " + JsonKind(j));
      *static_cast<std::string*>(p) = j.get<std::string>();
      return;
    case ValueKind::Enum: return ReadEnum(t, p, j, ctx);
    case ValueKind::Vector2: return ReadFloats(j, &static_cast<Vector2*>(p)->x, 2, ctx, "[x, y]");
    case ValueKind::Vector3: return ReadFloats(j, &static_cast<Vector3*>(p)->x, 3, ctx, "[x, y, z]");
    case ValueKind::Vector4: return ReadFloats(j, &static_cast<Vector4*>(p)->x, 4, ctx, "[x, y, z, w]");
    case ValueKind::Quaternion: {
      // Rotations are written as Euler angles in degrees.
      Vector3 e{};
      ReadFloats(j, &e.x, 3, ctx, "Euler angles [x, y, z]");
      *static_cast<Quaternion*>(p) = Euler(e);
      return;
    }
    case ValueKind::Color: {
      Color& c = *static_cast<Color*>(p);
      // Three numbers mean an opaque colour: [1, 0, 0] becomes {1, 0, 0, 1}. Anything else goes to
      // the four-number form, which also reports wrong lengths and kinds.
      if (j.is_array() && j.size() == 3) {
        float f[3];
        ReadFloats(j, f, 3, ctx, "[r, g, b] or [r, g, b, a]");
        c = {f[0], f[1], f[2], 1};
        return;
      }
      return ReadFloats(j, &c.r, 4, ctx, "[r, g, b] or [r, g, b, a]");
    }
    case ValueKind::Ref: {
      // Emptied first, so null and an empty path both mean no target and an earlier target cannot
      // survive.
      t.clear(p);
      if (j.is_null()) return;
      if (!j.is_string()) return ctx.Fail("expected an object path, got " + JsonKind(j));
      const std::string path = j.get<std::string>();
      if (path.empty()) return;
      // The path is not looked up here, as the target may not have been read yet. The fixup keeps
      // the field's address, so the object holding it must not move until fixups are applied. The
      // location text is built now because the context will have moved on by then.
      ctx.fixups.push_back({p, path, t.resolve, ctx.Where()});
      return;
    }
    case ValueKind::Asset: {
      t.clear(p);
      if (j.is_null()) return;
      if (j.is_object() && ctx.assets) {
        // This form is taken when the context carries an asset list, as in copying live objects.
        // The index picks a held asset from that list, so nothing is loaded again. Without a list,
        // or with a bad index, the object falls through to the error below.
        const auto it = j.find("copyOf");
        if (it != j.end() && it->is_number_unsigned() && it->get<size_t>() < ctx.assets->size())
          return t.setAsset(p, (*ctx.assets)[it->get<size_t>()]);
      }
      if (!j.is_string()) return ctx.Fail("expected an asset path, got " + JsonKind(j));
      const std::string path = j.get<std::string>();
      if (path.empty()) return;
      std::string why;
      if (!t.loadAsset(p, path, why)) ctx.Fail("asset \"" + path + "\": " + why);
      return;
    }
    case ValueKind::MessageArg: return ReadMessageArg(j, *static_cast<MessageArg*>(p), ctx);
    case ValueKind::Event: return ReadEvent(j, *static_cast<Event*>(p), ctx);
    case ValueKind::Record: return ReadRecord(t.record(), p, j, ctx);
    case ValueKind::List:
    case ValueKind::BoolList: {
      if (!j.is_array()) return ctx.Fail("expected a list, got " + JsonKind(j));
      t.listResize(p, j.size());  // sized first: fixups keep pointers to the elements
      for (size_t i = 0; i < j.size() && !ctx.failed; ++i) {
        ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
        if (t.kind == ValueKind::BoolList) {
          // The element is read into a local and then stored through setBoolAt, because ReadValue
          // needs an address to write to.
          bool b = false;
          ReadValue(ValueTypeOf<bool>(), &b, j[i], ctx);
          t.setBoolAt(p, i, b);
        } else {
          ReadValue(*t.element, t.listAt(p, i), j[i], ctx);
        }
        ctx.fieldPath.pop_back();
      }
      return;
    }
  }
}

// The counterpart of ReadValue, with the same demand on the pointer. Each kind is given in a shape
// that ReadValue accepts.
Json WriteValue(const ValueType& t, const void* p, WriteCtx& ctx) {
  switch (t.kind) {
    case ValueKind::Bool: return *static_cast<const bool*>(p);
    case ValueKind::Int: return LoadSigned(p, t.size);
    case ValueKind::UInt: return LoadUnsigned(p, t.size);
    case ValueKind::Float: return *static_cast<const float*>(p);
    case ValueKind::Double: return *static_cast<const double*>(p);
    case ValueKind::String: return *static_cast<const std::string*>(p);
    case ValueKind::Enum: return WriteEnum(t, p);
    case ValueKind::Vector2: {
      const auto& v = *static_cast<const Vector2*>(p);
      return Json::array({v.x, v.y});
    }
    case ValueKind::Vector3: {
      const auto& v = *static_cast<const Vector3*>(p);
      return Json::array({v.x, v.y, v.z});
    }
    case ValueKind::Vector4: {
      const auto& v = *static_cast<const Vector4*>(p);
      return Json::array({v.x, v.y, v.z, v.w});
    }
    case ValueKind::Quaternion: {
      // Several sets of angles can describe one rotation, so the numbers written may differ from
      // those once read.
      const Vector3 e = EulerAngles(*static_cast<const Quaternion*>(p));
      return WriteValue(ValueTypeOf<Vector3>(), &e, ctx);
    }
    case ValueKind::Color: {
      const auto& c = *static_cast<const Color*>(p);
      return Json::array({c.r, c.g, c.b, c.a});
    }
    case ValueKind::Ref: {
      GameObject* o = t.refObject(p);
      if (!o) return nullptr;
      return ctx.refText(o);
    }
    case ValueKind::Asset: {
      std::shared_ptr<const void> held = t.getAsset(p);
      if (!held) return nullptr;
      if (ctx.assets) {
        // The list shares ownership, keeping the asset alive until it is read back. The index is
        // taken after the push: the first asset makes the size 1 and is written as {"copyOf": 0}.
        // An asset met twice gets two entries.
        ctx.assets->push_back(std::move(held));
        return Json{{"copyOf", ctx.assets->size() - 1}};
      }
      return t.assetPath(p);
    }
    case ValueKind::MessageArg: return WriteMessageArg(*static_cast<const MessageArg*>(p), ctx);
    case ValueKind::Event: return WriteEvent(*static_cast<const Event*>(p), ctx);
    case ValueKind::Record: return WriteRecord(t.record(), p, ctx);
    case ValueKind::List:
    case ValueKind::BoolList: {
      Json a = Json::array();
      const size_t n = t.listSize(p);
      for (size_t i = 0; i < n; ++i) {
        if (t.kind == ValueKind::BoolList) a.push_back(t.boolAt(p, i));
        else a.push_back(WriteValue(*t.element, t.listAt(const_cast<void*>(p), i), ctx));
      }
      return a;
    }
  }
  return nullptr;
}

void ReadField(const FieldBase& f, void* obj, const Json& j, ReadCtx& ctx) {
  // The name stays on the path for the whole read, so a failure anywhere inside the value includes
  // it.
  ctx.fieldPath.push_back(f.name);
  ReadValue(*f.type, f.Address(obj), j, ctx);
  ctx.fieldPath.pop_back();
}

Json WriteField(const FieldBase& f, const void* obj, WriteCtx& ctx) { return WriteValue(*f.type, f.Address(obj), ctx); }

// Walks the keys of the JSON rather than the declared fields, so a field the JSON leaves out keeps
// the value it had. An unknown key is an error and stops the read.
void ReadRecord(const StructInfo& info, void* obj, const Json& j, ReadCtx& ctx) {
  if (!j.is_object()) return ctx.Fail("expected an object, got " + JsonKind(j));
  for (auto it = j.begin(); it != j.end() && !ctx.failed; ++it) {
    const FieldBase* f = nullptr;
    for (const auto& candidate : info.fields)
      if (candidate->name == it.key()) f = candidate.get();
    if (!f) {
      ctx.fieldPath.push_back(it.key());
      ctx.Fail("unknown field");
      ctx.fieldPath.pop_back();
      return;
    }
    ReadField(*f, obj, it.value(), ctx);
  }
}

Json WriteRecord(const StructInfo& info, const void* obj, WriteCtx& ctx) {
  Json o = Json::object();
  // Fields are written even when they hold their defaults, so the result does not depend on what
  // the defaults are when it is read.
  for (const auto& f : info.fields) o[f->name] = WriteField(*f, obj, ctx);
  return o;
}

void ReadComponentFields(Component& c, const Json& entry, ReadCtx& ctx) {
  const TypeInfo& type = c.type();
  for (auto it = entry.begin(); it != entry.end() && !ctx.failed; ++it) {
    // These two keys belong to the entry itself and are written by WriteComponent. A declared
    // field must not use either name: it would overwrite the entry's own value there and be
    // skipped here.
    if (it.key() == "type" || it.key() == "enabled") continue;
    const FieldBase* f = type.FindField(it.key());
    if (!f) {
      ctx.fieldPath.push_back(it.key());
      ctx.Fail("unknown field");
      ctx.fieldPath.pop_back();
      return;
    }
    // The pointer must be erased from Component*, because FieldImpl::Address casts it back to
    // Component* before going down to the concrete class. Erasing a derived pointer could give a
    // different address.
    ReadField(*f, static_cast<void*>(&c), it.value(), ctx);
  }
}

Json WriteComponent(const Component& c, WriteCtx& ctx) {
  Json o = Json::object();
  o["type"] = c.typeName();
  o["enabled"] = c.enabled();
  for (const auto& f : c.type().fields) o[f->name] = WriteField(*f, static_cast<const void*>(&c), ctx);
  return o;
}

namespace detail {

bool ArgAsInt(const MessageArg& a, int& out) {
  if (auto* i = std::get_if<int>(&a)) return out = *i, true;
  // A float beyond the integers saturates (converting it as it is would be
  // undefined); one that is no number is refused.
  if (auto* f = std::get_if<float>(&a)) {
    if (std::isnan(*f)) return false;
    return out = *f >= 2147483647.0f ? INT_MAX : *f <= -2147483648.0f ? INT_MIN : static_cast<int>(*f), true;
  }
  if (auto* b = std::get_if<bool>(&a)) return out = *b ? 1 : 0, true;
  if (std::holds_alternative<std::monostate>(a)) return out = 0, true;
  return false;
}
bool ArgAsFloat(const MessageArg& a, float& out) {
  if (auto* f = std::get_if<float>(&a)) return out = *f, true;
  if (auto* i = std::get_if<int>(&a)) return out = static_cast<float>(*i), true;
  if (std::holds_alternative<std::monostate>(a)) return out = 0, true;
  return false;
}
bool ArgAsBool(const MessageArg& a, bool& out) {
  if (auto* b = std::get_if<bool>(&a)) return out = *b, true;
  if (auto* i = std::get_if<int>(&a)) return out = *i != 0, true;
  if (std::holds_alternative<std::monostate>(a)) return out = false, true;
  return false;
}
bool ArgAsString(const MessageArg& a, std::string& out) {
  if (auto* s = std::get_if<std::string>(&a)) return out = *s, true;
  if (std::holds_alternative<std::monostate>(a)) return out.clear(), true;
  return false;
}
bool ArgAsObject(const MessageArg& a, GameObject*& out) {
  if (auto* r = std::get_if<Ref<GameObject>>(&a)) return out = r->get(), true;
  if (std::holds_alternative<std::monostate>(a)) return out = nullptr, true;
  return false;
}

}  // namespace detail

}  // namespace engine
