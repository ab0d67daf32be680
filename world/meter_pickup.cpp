#include "world/meter_pickup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "player/fps_player.h"
#include "world/pickup_fields.h"

namespace game {

namespace {
template <class T>
void ReflectMeterPickup(engine::TypeBuilder<T>& t, const char* meterField) {
  ReflectPickupFields(t, "pickupReticle");
  t.field(meterField, &T::meterToRemove);
  ZORN_FIELD(t, healthToRestore);
  t.message("PickUpItem", &T::PickUpItem);
}
}  // namespace

void FoodPickup::Reflect(engine::TypeBuilder<FoodPickup>& t) { ReflectMeterPickup(t, "hungerToRemove"); }
void DrinkPickup::Reflect(engine::TypeBuilder<DrinkPickup>& t) { ReflectMeterPickup(t, "thirstToRemove"); }

void MeterPickup::Start() {
  Pickup::Start();
  IgnorePlayer();
}

void MeterPickup::PickUpItem(engine::GameObject* by) {
  FPSPlayer* p = by ? by->GetComponent<FPSPlayer>() : nullptr;
  if (!p) p = player();
  if (!p) return;
  const bool food = pickupKind == PickupKind::Food;
  const bool on = food ? p->usePlayerHunger : p->usePlayerThirst;
  const float points = food ? p->hungerPoints : p->thirstPoints;
  if (!on || !(points > 0)) {
    PlayFullSound();
    Trace(PickupOutcome::Full, nullptr, 0);
    return;
  }
  const float eased = std::min(static_cast<float>(meterToRemove), points);
  if (food) p->UpdateHunger(-eased);
  else p->UpdateThirst(-eased);
  // Healing by nothing at full health would count as a hit of nothing.
  if (const float heal = std::min(static_cast<float>(healthToRestore), p->maximumHitPoints - p->hitPoints); heal > 0)
    p->HealPlayer(heal);
  PlayPickupSound();
  Trace(removeOnUse ? PickupOutcome::Taken : PickupOutcome::Stays, nullptr, eased);
  if (removeOnUse) Remove();
}

}  // namespace game
