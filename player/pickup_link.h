#pragma once
// What the player's crosshair reads of a pickup under it. Pickups live in a
// folder above this one, so they derive from `PickupLink` and the use ray
// finds it on the hit object (or a parent) with a cross-cast.
#include <memory>

namespace engine {
struct Sprite;
template <class E>
struct EnumNames;
}  // namespace engine

namespace game {

enum class PickupKind { Other, Weapon, Ammo, Health, Food, Drink };

}  // namespace game

template <>
struct engine::EnumNames<game::PickupKind> {
  static constexpr const char* names[] = {"Other", "Weapon", "Ammo", "Health", "Food", "Drink"};
};

namespace game {

struct PickupLinkState {
  PickupKind pickupKind = PickupKind::Other;
  int weaponNumber = 0;      // the inventory weapon it gives (weapons, ammunition)
  bool removeOnUse = true;   // consumed when used
  std::shared_ptr<const engine::Sprite> pickupIcon;  // its own crosshair icon; none: the player's default
};

class PickupLink : public PickupLinkState {
 protected:
  virtual ~PickupLink() = default;
};

}  // namespace game
