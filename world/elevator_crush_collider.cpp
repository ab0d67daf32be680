#include "world/elevator_crush_collider.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "player/fps_player.h"
#include "weapons/play_clip_at.h"
#include "world/hazard_hits.h"
#include "world/trace_kinds.h"

namespace game {

void ElevatorCrushCollider::Reflect(engine::TypeBuilder<ElevatorCrushCollider>& t) { ZORN_FIELD(t, squishSnd); }

void ElevatorCrushCollider::OnTriggerEnter(engine::Collider& other) {
  FPSPlayer* p = PlayerHitBy(other);
  if (!p || fxPlayed) return;
  const float damage = p->maximumHitPoints + 1;
  if (engine::trace::On())
    engine::trace::Emit(kinds::Crush, {{"object", gameObject().Path()}, {"damage", damage}});
  HurtPlayer(other, damage, HitKind::Crush, *this);
  PlayClipAt(squishSnd, p->transform().position(), 0.75f, 1, 1, 1, 500);
  crushTime = engine::Time::time();
  fxPlayed = true;
}

void ElevatorCrushCollider::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().CompareTag("Player") && engine::Time::time() > crushTime + 1) fxPlayed = false;
}

}  // namespace game
