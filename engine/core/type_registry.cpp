/*
 * Holds one TypeInfo per type name for the rest of the process. Register creates the entry and
 * lets the reflect callback fill in its fields and messages; the lookups return null for an
 * unknown name.
 */
#include "engine/core/type_registry.h"

#include "engine/core/reflect.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry r;
  return r;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

TypeInfo* TypeRegistry::Register(const char* name, Component* (*create)(), uint32_t phases, int order,
                                 const std::function<void(TypeInfo&)>& reflect) {
  auto it = types_.find(std::string_view(name));
  // The first registration of a name wins, and the arguments of later ones are ignored.
  if (it != types_.end()) return it->second.get();
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->create = create;
  info->phases = phases;
  info->executionOrder = order;
  TypeInfo* raw = info.get();
  types_.emplace(name, std::move(info));
  // The entry is already in the map here, so a lookup by name from inside reflect finds it.
  reflect(*raw);
  return raw;
}

const FieldBase* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f->name == n) return f.get();
  return nullptr;
}

const MessageHandler* TypeInfo::FindMessage(std::string_view n) const {
  for (const auto& m : messages)
    if (m.name == n) return &m;
  return nullptr;
}

}  // namespace engine
