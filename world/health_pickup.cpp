#include "world/health_pickup.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/kits/minimap.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "player/fps_player.h"
#include "world/pickup_fields.h"

namespace game {

void HealthPickup::Reflect(engine::TypeBuilder<HealthPickup>& t) {
  ReflectPickupFields(t, "healthPickupReticle");
  ZORN_FIELD(t, healthToAdd);
  ZORN_FIELD(t, pickbtn);
}

void HealthPickup::OnTriggerEnter(engine::Collider& other) { Touched(other.gameObject()); }
void HealthPickup::OnCollisionEnter(const engine::Collision& c) {
  if (c.gameObject) Touched(*c.gameObject);
}

void HealthPickup::Touched(engine::GameObject& other) {
  engine::Log::Info("In Collision " + other.tag);
  if (!other.CompareTag("Player")) return;
  engine::Log::Info("In Collision");
  // Whoever walked in: characters may be switched during a level.
  FPSPlayer* p = other.GetComponent<FPSPlayer>();
  if (!p) p = player();
  if (!p) return;
  if (p->hitPoints < p->maximumHitPoints) {
    const float before = p->hitPoints;
    p->HealPlayer(healthToAdd);
    if (auto* marker = GetComponent<engine::MinimapMarker>()) marker->Remove();
    PlayPickupSound();
    Trace(removeOnUse ? PickupOutcome::Taken : PickupOutcome::Stays, nullptr, p->hitPoints - before);
    if (removeOnUse) {
      FreePooledObjects();
      gameObject().SetActive(false);
    }
    return;
  }
  PlayFullSound();
  Trace(PickupOutcome::Full, nullptr, 0);
}

}  // namespace game
