#pragma once
// A weapon lying in the level (placed, dropped by the player, or kept there
// by a weapon spawn point), taken with the use action. A weapon the player
// owns already gives one magazine's worth of ammunition; a new one goes
// into the inventory and into the hands, and when the inventory is full
// (`maxWeapons`) a droppable weapon is given up for it: thrown into the
// world, or just taken away where throwing it would leave a second copy
// lying about (`dropWillDupe`). A pickup that is not `removeOnUse` stays
// and marks the weapon it gave as such a duplicate.
//
// A dropped weapon removes itself `removeTime` seconds after it was
// dropped (DestroyWeapon).
#include "engine/core/routine.h"
#include "world/pickup.h"

namespace game {

// Scene fields (with `weaponNumber`, `removeOnUse` and the sounds).
struct WeaponPickupTuning {
  float removeTime = 0;  // a dropped copy lies this long (0: for good)
};

class WeaponPickup : public Pickup, public WeaponPickupTuning {
 public:
  static constexpr const char* kTypeName = "WeaponPickup";
  static void Reflect(engine::TypeBuilder<WeaponPickup>& t);

  WeaponPickup() : Pickup(PickupKind::Weapon) {}

  int weaponToDrop = 0;  // inventory slot of the weapon given up by the last pickup
  float startTime = 0;   // when DestroyWeapon started

  void PickUpItem(engine::GameObject* by);
  // Plays the pickup sound; with `removeOnUse` the freeing step and removal.
  void RemovePickup();
  // Removes the pickup `waitTime` seconds from now (0 or less: after its
  // `removeTime`, if that is set).
  void DestroyWeapon(float waitTime);

  void Start() override;

 private:
  engine::Routine DestroyAfter(float waitTime);
  // The slot to give up for a new weapon, or -1 when none may go.
  int SlotToGiveUp() const;
};

}  // namespace game
