#include "engine/core/reflect.h"

#include "engine/core/json_text.h"

namespace engine {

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
    if (!s.empty() && p[0] != '[') s += ".";
    s += p;
  }
  return s;
}

std::string ReadCtx::Where() const {
  std::string s = "\"" + file + "\"";
  if (!objectPath.empty()) s += ": object " + QuotedExcerpt(objectPath, 200);
  if (!component.empty()) s += ", component " + QuotedExcerpt(component);
  if (!fieldPath.empty()) s += ", field " + QuotedExcerpt(FieldPathText(), 200);
  return s;
}

void ReadCtx::Fail(const std::string& what) {
  if (failed) return;
  failed = true;
  error = Where() + ": " + what;
}

void ReadFloats(const Json& j, float* out, int n, ReadCtx& ctx, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    return ctx.Fail(std::string("expected ") + what + ", got " + JsonKind(j));
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number() || !FitsFloat(j[i].get<double>()))
      return ctx.Fail(std::string("expected ") + what + ", got " + JsonExcerpt(j));
    out[i] = j[i].get<float>();
  }
}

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
    f->Read(obj, it.value(), ctx);
  }
}

Json WriteRecord(const StructInfo& info, const void* obj, WriteCtx& ctx) {
  Json o = Json::object();
  for (const auto& f : info.fields) o[f->name] = f->Write(obj, ctx);
  return o;
}

void ReadComponentFields(Component& c, const Json& entry, ReadCtx& ctx) {
  const TypeInfo& type = c.type();
  for (auto it = entry.begin(); it != entry.end() && !ctx.failed; ++it) {
    if (it.key() == "type" || it.key() == "enabled") continue;
    const FieldBase* f = type.FindField(it.key());
    if (!f) {
      ctx.fieldPath.push_back(it.key());
      ctx.Fail("unknown field");
      ctx.fieldPath.pop_back();
      return;
    }
    f->Read(static_cast<void*>(&c), it.value(), ctx);
  }
}

Json WriteComponent(const Component& c, WriteCtx& ctx) {
  Json o = Json::object();
  o["type"] = c.typeName();
  o["enabled"] = c.enabled();
  for (const auto& f : c.type().fields)
    o[f->name] = f->Write(static_cast<const void*>(&c), ctx);
  return o;
}

// ---- messages and events ----

void Codec<MessageArg>::Read(const Json& j, MessageArg& v, ReadCtx& ctx) {
  if (j.is_null()) v = std::monostate{};
  else if (j.is_boolean()) v = j.get<bool>();
  else if (j.is_number_integer() && FitsInt(j.get<double>())) v = j.get<int>();
  else if (j.is_number() && FitsFloat(j.get<double>())) v = j.get<float>();
  else if (j.is_string()) v = j.get<std::string>();
  else ctx.Fail("expected a number, string, true/false or null, got " + JsonKind(j));
}

Json Codec<MessageArg>::Write(const MessageArg& v, WriteCtx& ctx) {
  return std::visit(
      [&](const auto& x) -> Json {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<X, Ref<GameObject>>) {
          GameObject* o = x.get();
          return o ? Json(ctx.refText(o)) : Json(nullptr);
        } else return x;
      },
      v);
}

// [{"target": "Canvas/Game", "call": "PauseGame", "arg": 2}, ...]
void Codec<Event>::Read(const Json& j, Event& v, ReadCtx& ctx) {
  if (!j.is_array()) return ctx.Fail("expected a list of calls, got " + JsonKind(j));
  v.calls.clear();
  v.calls.resize(j.size());
  for (size_t i = 0; i < j.size() && !ctx.failed; ++i) {
    ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
    const Json& e = j[i];
    if (!e.is_object()) {
      ctx.Fail("expected {\"target\": path, \"call\": name}, got " + JsonKind(e));
    } else {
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
        if (!ctx.failed && e.contains("arg")) Codec<MessageArg>::Read(e["arg"], v.calls[i].arg, ctx);
      }
    }
    ctx.fieldPath.pop_back();
  }
}

Json Codec<Event>::Write(const Event& v, WriteCtx& ctx) {
  Json a = Json::array();
  for (const auto& c : v.calls) {
    Json e = Json::object();
    e["target"] = Codec<Ref<GameObject>>::Write(c.target, ctx);
    e["call"] = c.message;
    if (!std::holds_alternative<std::monostate>(c.arg)) e["arg"] = Codec<MessageArg>::Write(c.arg, ctx);
    a.push_back(e);
  }
  return a;
}

namespace detail {
bool ArgAsInt(const MessageArg& a, int& out) {
  if (auto* i = std::get_if<int>(&a)) return out = *i, true;
  if (auto* f = std::get_if<float>(&a)) return out = static_cast<int>(*f), true;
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
