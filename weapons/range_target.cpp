/*
 * Keeps score of the damage dealt to a practice target and sends each hit to the trace.
 */
#include "weapons/range_target.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/trace.h"
#include "weapons/trace_kinds.h"

namespace game {

void RangeTarget::Reflect(engine::TypeBuilder<RangeTarget>& t) {
  ZORN_FIELD(t, root);
  ZORN_FIELD(t, part);
  ZORN_FIELD(t, headShot);
  ZORN_FIELD(t, alive);
  ZORN_FIELD(t, hits);
  ZORN_FIELD(t, damageTaken);
}

// The alive flag is not tested here, so callers have to ask acceptsDamage first. Hits of 10 and 15
// leave hits at 2, damageTaken at 25 and lastDamage at 15.
void RangeTarget::ReceiveDamage(const DamageHit& hit) {
  ++hits;
  damageTaken += hit.damage;
  lastDamage = hit.damage;
  engine::trace::Emit(kinds::RangeHit, {{"target", gameObject().name},
                                        {"part", part},
                                        {"damage", hit.damage},
                                        {"head_shot", headShot},
                                        {"by_player", hit.isPlayer}});
}

}  // namespace game
