#pragma once
// Surface friction and bounce of one collider. Every collider carries its own
// instance (Collider::material); changes take effect at the next step.
#include "engine/physics/physics_types.h"

namespace engine {

template <class S>
class StructBuilder;

// How the values of two touching colliders combine. When the two colliders
// ask for different rules, the one listed later wins (Maximum over Multiply
// over Minimum over Average).
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

template <>
struct EnumNames<PhysicMaterialCombine> {
  static constexpr const char* names[] = {"Average", "Minimum", "Multiply", "Maximum"};
};

struct PhysicMaterial {
  float dynamicFriction = 0.6f;  // while the surfaces slide
  float staticFriction = 0.6f;   // while they (almost) rest against each other
  float bounciness = 0;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  static void Reflect(StructBuilder<PhysicMaterial>& s);

  static float Combine(PhysicMaterialCombine a, PhysicMaterialCombine b, float x, float y);
};

}  // namespace engine
