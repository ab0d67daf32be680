#include "player/fps_player.h"

#include "engine/core/reflect.h"

namespace game {

void FPSPlayer::Reflect(engine::TypeBuilder<FPSPlayer>& t) {
  ZORN_FIELD(t, hitPoints);
  ZORN_FIELD(t, maximumHitPoints);
}

void FPSPlayer::ApplyDamage(float damage) {
  if (!(damage > 0)) return;
  const float before = hitPoints;
  hitPoints = hitPoints - damage < 0 ? 0 : hitPoints - damage;
  damageTaken += before - hitPoints;
}

}  // namespace game
