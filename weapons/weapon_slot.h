#pragma once
// What the inventory (PlayerWeapons) reads and writes of each weapon beyond
// what the player side sees too (ownership, slot number, the count flags are
// in HeldWeaponState): its slot flags, the drop object, and the pieces of the
// weapon's own state a switch or a drop touches. WeaponBehavior derives from it and
// declares these as its scene fields (weapon_slot_fields.h).
#include <memory>

#include "engine/core/handle.h"
#include "engine/scene/prefab_asset.h"

namespace engine {
class GameObject;
class Light;
class Transform;
}  // namespace engine

namespace game {

struct WeaponSlotState {
  // Inventory flags.
  bool cycleSelect = true;  // reachable by next/previous and the number keys
  bool droppable = true;
  int maxAmmo = 999;
  std::shared_ptr<const engine::Prefab> weaponDropObj;  // the physical object left when dropped
  // The weapon's own state that switching and dropping touch.
  bool sprintAnimState = false;  // the sprint animation was triggered
  bool sprintState = false;      // in its ready (not lowered) pose
  bool isOffhandThrow = false;
  bool verticalWeapon = false;   // lowered further while switching
  bool useLight = false;
  engine::Ref<engine::GameObject> lightConeMesh;
  engine::Ref<engine::Light> spot;
  engine::Ref<engine::Light> point;
  int bulletsReloaded = 0;
};

}  // namespace game
