#include "world/ammo_pickup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "world/pickup_fields.h"

namespace game {

void AmmoPickup::Reflect(engine::TypeBuilder<AmmoPickup>& t) {
  ReflectPickupFields(t, "ammoPickupReticle");
  ZORN_FIELD(t, weaponNumber);
  ZORN_FIELD(t, objectPoolIndex);
  ZORN_FIELD(t, ammoToAdd);
  t.message("PickUpItem", &AmmoPickup::PickUpItem);
}

void AmmoPickup::Start() {
  Pickup::Start();
  IgnorePlayer();
}

void AmmoPickup::PickUpItem(engine::GameObject*) {
  WeaponBehavior* w = FindWeapon();
  if (!w) return;
  if (w->ammo >= w->maxAmmo) {
    PlayFullSound();
    Trace(PickupOutcome::Full, w, 0);
    return;
  }
  const int before = w->ammo;
  w->ammo = std::min(w->ammo + ammoToAdd, w->maxAmmo);
  PlayPickupSound();
  // Ammunition for a weapon without a magazine is the weapon itself.
  if (!w->doReload && !w->haveWeapon && !w->nonReloadWeapon) {
    w->haveWeapon = true;
    if (PlayerWeapons* inv = inventory()) inv->SelectWeapon(weaponNumber, false, false, "pickup");
  }
  Trace(removeOnUse ? PickupOutcome::Taken : PickupOutcome::Stays, w, static_cast<float>(w->ammo - before));
  if (!removeOnUse) return;
  if (objectPoolIndex == 0) {
    Remove();
    return;
  }
  // A pooled copy is never destroyed: it goes back to its pool.
  FreePooledObjects();
  if (KivObjectPool* pool = KivObjectPool::instance()) pool->RecyclePooledObj(objectPoolIndex, &gameObject());
  else gameObject().SetActive(false);
}

}  // namespace game
