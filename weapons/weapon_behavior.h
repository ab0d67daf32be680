#pragma once
// The component on every weapon object. For now it holds what the level
// controller and the inventory read and write (the grenade weapon's count,
// the slot flags); firing, reloading and the rest grow here with the weapon
// code.
#include "engine/core/component.h"
#include "player/weapon_links.h"
#include "weapons/weapon_slot.h"

namespace game {

class WeaponBehavior : public engine::Component, public HeldWeapon, public WeaponSlotState {
 public:
  static constexpr const char* kTypeName = "WeaponBehavior";
  static void Reflect(engine::TypeBuilder<WeaponBehavior>& t);

  // Reserve bullets; for a weapon without reload (grenades) the shots it has left.
  int ammo = 150;
  int projectileCount = 1;  // pellets per shot
  bool semiAuto = false;    // one shot per press

  // Readies the weapon as it comes into the hands (called by the inventory).
  void InitializeWeapon() {}
  void CheckForReload() override {}
  void CancelWeaponPull(bool /*silent*/) override {}
};

}  // namespace game
