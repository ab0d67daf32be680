#include "world/apple_fall.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigidbody.h"
#include "world/blast_show.h"
#include "world/trace_kinds.h"

namespace game {

void AppleFall::Reflect(engine::TypeBuilder<AppleFall>& t) { t.message("ApplyDamage", &AppleFall::ApplyDamage); }

void AppleFall::ApplyDamage(float) { Fall(); }

void AppleFall::OnCollisionEnter(const engine::Collision&) { Fall(); }

void AppleFall::Fall() {
  engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
  if (!rb || rb->useGravity) return;
  if (auto* a = GetComponent<engine::AudioSource>()) {
    a->pitch = ScaledPitch(0.75f);
    a->Play();
  }
  rb->useGravity = true;
  rb->WakeUp();
  engine::trace::Emit(kinds::FallStart, {{"object", gameObject().name}});
}

}  // namespace game
