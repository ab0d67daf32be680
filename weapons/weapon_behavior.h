#pragma once
// The component on every weapon object. For now it holds what the level
// controller reads and writes (the grenade weapon's count); firing, reloading
// and the rest grow here with the weapon code.
#include "engine/core/component.h"

namespace game {

class WeaponBehavior : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WeaponBehavior";
  static void Reflect(engine::TypeBuilder<WeaponBehavior>& t);

  // Reserve bullets; for a weapon without reload (grenades) the shots it has left.
  int ammo = 150;
};

}  // namespace game
