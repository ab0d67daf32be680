#include "world/weapon_pickup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "world/pickup_fields.h"

namespace game {

void WeaponPickup::Reflect(engine::TypeBuilder<WeaponPickup>& t) {
  ReflectPickupFields(t, "weaponPickupReticle");
  ZORN_FIELD(t, weaponNumber);
  ZORN_FIELD(t, removeTime);
  t.message("PickUpItem", &WeaponPickup::PickUpItem);
  t.message("DestroyWeapon", &WeaponPickup::DestroyWeapon);
  t.message("RemovePickup", &WeaponPickup::RemovePickup);
}

void WeaponPickup::Start() {
  Pickup::Start();
  if (PlayerWeapons* inv = inventory(); inv && inv->gameObject().activeInHierarchy()) IgnorePlayer();
}

int WeaponPickup::SlotToGiveUp() const {
  const PlayerWeapons* p = inventory();
  const WeaponBehavior* c = p->CurrentWeaponBehaviorComponent;
  // The bare hands are never given up, droppable or not: nothing would make room.
  const auto givable = [](const WeaponBehavior* w) { return w && w->haveWeapon && w->droppable && !w->unarmed; };
  if (givable(c)) return p->currentSlot;
  // The first owned, droppable weapon at or after the current slot, then from the start.
  const int n = p->slotCount();
  for (int k = 0; k < n; ++k)
    if (const int i = (p->currentSlot + k) % n; givable(p->WeaponAt(i))) return i;
  return -1;
}

void WeaponPickup::PickUpItem(engine::GameObject*) {
  PlayerWeapons* p = inventory();
  WeaponBehavior* w = FindWeapon();
  if (!p || !w) return;

  if (w->haveWeapon) {
    if (w->ammo >= w->maxAmmo || !removeOnUse || w->meleeSwingDelay != 0) {
      PlayFullSound();
      Trace(PickupOutcome::Full, w, 0);
      return;
    }
    const int before = w->ammo;
    w->ammo = std::min(w->ammo + w->bulletsPerClip, w->maxAmmo);
    Trace(PickupOutcome::Taken, w, static_cast<float>(w->ammo - before));
    RemovePickup();
    return;
  }

  if (p->totalWeapons >= p->maxWeapons && w->addsToTotalWeaps) {
    const int give = SlotToGiveUp();
    if (give < 0) {
      // Nothing may be given up: the pickup is refused.
      PlayFullSound();
      Trace(PickupOutcome::Full, w, 0);
      return;
    }
    weaponToDrop = give;
    WeaponBehavior* out = p->WeaponAt(give);
    const bool currentIsDupe = give == p->currentSlot && out->dropWillDupe;
    if (removeOnUse && !w->dropWillDupe && !currentIsDupe) {
      p->DropWeapon(give);
    } else {
      out->haveWeapon = false;
      out->dropWillDupe = false;
    }
  }

  w->haveWeapon = true;
  w->dropWillDupe = !removeOnUse;
  p->SelectWeapon(weaponNumber, false, false, "pickup");
  p->UpdateTotalWeapons();
  Trace(removeOnUse ? PickupOutcome::Taken : PickupOutcome::Stays, w, 0);
  RemovePickup();
}

void WeaponPickup::RemovePickup() {
  PlayPickupSound();
  if (removeOnUse) Remove();
}

void WeaponPickup::DestroyWeapon(float waitTime) {
  if (!(waitTime > 0)) waitTime = removeTime;
  if (!(waitTime > 0)) return;
  StopRoutine("DestroyWeapon");
  StartRoutine("DestroyWeapon", DestroyAfter(waitTime));
}

engine::Routine WeaponPickup::DestroyAfter(float waitTime) {
  startTime = static_cast<float>(engine::Time::time());
  while (engine::Time::time() < startTime + waitTime) co_await engine::NextFrame();
  Remove();
}

}  // namespace game
