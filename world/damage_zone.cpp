#include "world/damage_zone.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "world/hazard_hits.h"

namespace game {

void DamageZone::Reflect(engine::TypeBuilder<DamageZone>& t) {
  ZORN_FIELD(t, damage);
  ZORN_FIELD(t, delay);
}

void DamageZone::OnTriggerStay(engine::Collider& other) {
  if (engine::Time::time() > damageTime && HurtPlayer(other, damage, HitKind::Hazard, *this))
    damageTime = engine::Time::time() + delay;
  if (engine::Time::time() > damageTime && HurtNpc(other, damage, *this))
    damageTime = engine::Time::time() + delay;
}

}  // namespace game
