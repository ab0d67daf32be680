/*
 * Looks up reflected fields by name and gives their kind, address or number of float parts.
 */
#include "engine/core/field_access.h"

#include "engine/core/reflect.h"

namespace engine {

int FloatParts(FieldKind kind) {
  switch (kind) {
    case FieldKind::Vector2: return 2;
    case FieldKind::Vector3: return 3;
    case FieldKind::Vector4:
    case FieldKind::Color: return 4;
    // 0 marks a kind that is not split into floats here.
    default: return 0;
  }
}

FieldKind FieldKindByName(const TypeInfo& type, std::string_view name) {
  const FieldBase* f = type.FindField(name);
  // Other can mean an unknown name as well as a field of that kind.
  return f ? f->kind : FieldKind::Other;
}

FieldSlot FindFieldSlot(Component& c, std::string_view name) {
  const FieldBase* f = c.type().FindField(name);
  if (!f || f->kind == FieldKind::Other) return {};
  // The address belongs to this one component, so the slot must not outlive it.
  return {f->kind, f->Address(static_cast<void*>(&c))};
}

}  // namespace engine
