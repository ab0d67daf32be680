#include "player/fps_player.h"

#include "engine/core/reflect.h"

namespace game {

void FPSPlayer::Reflect(engine::TypeBuilder<FPSPlayer>& t) {
  ZORN_FIELD(t, hitPoints);
  ZORN_FIELD(t, maximumHitPoints);
}

}  // namespace game
