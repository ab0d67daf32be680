/*
 * Lists the material's fields for reflection and merges one value from each of two touching
 * surfaces into a single number.
 */
#include "engine/physics/physic_material.h"

#include <algorithm>

#include "engine/core/reflect.h"

namespace engine {

void PhysicMaterial::Reflect(StructBuilder<PhysicMaterial>& s) {
  ZORN_FIELD(s, dynamicFriction);
  ZORN_FIELD(s, staticFriction);
  ZORN_FIELD(s, bounciness);
  ZORN_FIELD(s, frictionCombine);
  ZORN_FIELD(s, bounceCombine);
}

float PhysicMaterial::Combine(PhysicMaterialCombine a, PhysicMaterialCombine b, float x, float y) {
  // The enum's order is its priority. Minimum against Multiply picks Multiply, so 0.5 and 0.4 give
  // 0.2.
  switch (std::max(a, b)) {
    case PhysicMaterialCombine::Minimum: return std::min(x, y);
    case PhysicMaterialCombine::Multiply: return x * y;
    case PhysicMaterialCombine::Maximum: return std::max(x, y);
    case PhysicMaterialCombine::Average: break;
  }
  return (x + y) * 0.5f;
}

}  // namespace engine
