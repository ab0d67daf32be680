#pragma once
// The scene fields every collider shares; include after engine/core/reflect.h.
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace engine {

template <class T>
TypeBuilder<T>& ReflectColliderFields(TypeBuilder<T>& t) {
  return t.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
      .field("material", static_cast<PhysicMaterial T::*>(&Collider::material));
}

}  // namespace engine
