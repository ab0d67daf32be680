#pragma once
// Ammunition lying in the level (a box, or an arrow that stuck somewhere),
// taken with the use action: it fills the weapon of its number up to the
// weapon's maximum, and gives the weapon itself when that is one without a
// magazine (a bow, a grenade) the player does not own yet. A full weapon
// takes nothing and the box stays. A used box goes; a pooled arrow goes
// back to its pool.
#include "world/pickup.h"

namespace engine {
struct Sprite;
}

namespace game {

// Scene fields (with `weaponNumber`, `removeOnUse` and the sounds).
struct AmmoPickupTuning {
  int objectPoolIndex = 0;  // 0: a level object; else the pool entry it returns to
  int ammoToAdd = 1;
};

class AmmoPickup : public Pickup, public AmmoPickupTuning {
 public:
  static constexpr const char* kTypeName = "AmmoPickup";
  static void Reflect(engine::TypeBuilder<AmmoPickup>& t);

  AmmoPickup() : Pickup(PickupKind::Ammo) {}

  void PickUpItem(engine::GameObject* by);
  void Start() override;
};

}  // namespace game
