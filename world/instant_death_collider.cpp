#include "world/instant_death_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "player/fps_player.h"
#include "world/hazard_hits.h"

namespace game {

void InstantDeathCollider::Reflect(engine::TypeBuilder<InstantDeathCollider>& t) { ZORN_FIELD(t, killInvulnerable); }

void InstantDeathCollider::Awake() {
  if (GetComponent<engine::Collider>()) return;
  engine::BoxCollider* box = gameObject().AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
}

void InstantDeathCollider::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag("Player")) {
    FPSPlayer* p = PlayerHitBy(other);
    if (!p) return;
    if (killInvulnerable) p->invulnerable = false;
    HurtPlayer(other, p->maximumHitPoints + 1, HitKind::Hazard, *this);
    return;
  }
  if (other.gameObject().GetComponent<engine::Rigidbody>()) other.gameObject().SetActive(false);
}

}  // namespace game
