#include "player/fps_player.h"

#include "engine/core/reflect.h"

namespace game {

void FPSPlayer::Reflect(engine::TypeBuilder<FPSPlayer>& t) {
  t.field("hitPoints", &FPSPlayer::hitPoints).field("maximumHitPoints", &FPSPlayer::maximumHitPoints);
}

}  // namespace game
