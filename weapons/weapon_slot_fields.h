#pragma once
// The scene fields of WeaponSlotState, declared on the weapon component's
// reflection table: `DeclareWeaponSlotFields(t);` in its Reflect.
#include "engine/core/reflect.h"
#include "engine/render/light.h"
#include "weapons/weapon_slot.h"

namespace game {

template <class T>
void DeclareWeaponSlotFields(engine::TypeBuilder<T>& t) {
  ZORN_FIELD(t, haveWeapon);
  ZORN_FIELD(t, cycleSelect);
  ZORN_FIELD(t, droppable);
  ZORN_FIELD(t, addsToTotalWeaps);
  ZORN_FIELD(t, dropWillDupe);
  ZORN_FIELD(t, maxAmmo);
  ZORN_FIELD(t, weaponDropObj);
  ZORN_FIELD(t, verticalWeapon);
  ZORN_FIELD(t, useLight);
  ZORN_FIELD(t, lightConeMesh);
  ZORN_FIELD(t, spot);
  ZORN_FIELD(t, point);
}

}  // namespace game
