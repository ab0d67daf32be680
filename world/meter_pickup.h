#pragma once
// Food and drink, taken with the use action when the player's hunger or
// thirst meter is on and not empty: the meter goes down by up to its amount
// and the player is healed by up to `healthToRestore` (never past the
// maximum). Otherwise only the full sound plays and the item stays.
#include "world/pickup.h"

namespace game {

// Scene fields of both (with `removeOnUse` and the sounds); the meter's
// amount is `hungerToRemove` on food and `thirstToRemove` on drink.
struct MeterPickupTuning {
  int meterToRemove = 15;
  int healthToRestore = 5;
};

class MeterPickup : public Pickup, public MeterPickupTuning {
 public:
  // Not a component type of its own: the base of FoodPickup and DrinkPickup.
  void PickUpItem(engine::GameObject* by);
  void Start() override;

 protected:
  explicit MeterPickup(PickupKind kind) : Pickup(kind) {}
};

class FoodPickup : public MeterPickup {
 public:
  static constexpr const char* kTypeName = "FoodPickup";
  static void Reflect(engine::TypeBuilder<FoodPickup>& t);
  FoodPickup() : MeterPickup(PickupKind::Food) {}
};

class DrinkPickup : public MeterPickup {
 public:
  static constexpr const char* kTypeName = "DrinkPickup";
  static void Reflect(engine::TypeBuilder<DrinkPickup>& t);
  DrinkPickup() : MeterPickup(PickupKind::Drink) {}
};

}  // namespace game
