#include "world/breakable_object.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/effects/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/renderer.h"
#include "weapons/free_pooled_objects.h"
#include "world/blast_show.h"
#include "world/trace_kinds.h"

namespace game {

namespace {
constexpr double kBrokenLook = 0.1;  // seconds between clean-up looks once broken
}  // namespace

void BreakableObject::Reflect(engine::TypeBuilder<BreakableObject>& t) {
  ZORN_FIELD(t, hitPoints);
  t.message("ApplyDamage", &BreakableObject::ApplyDamage);
}

void BreakableObject::Awake() {
  if (!breakParticles) breakParticles = GetComponent<engine::ParticleSystem>();
}

void BreakableObject::ApplyDamage(float damage) {
  hitPoints -= damage;
  if (hitPoints <= 0 && !broken) Break();
}

void BreakableObject::Break() {
  broken = true;
  int emitted = 0;
  if (engine::ParticleSystem* ps = breakParticles.get()) {
    // Halves round to the even number.
    emitted = static_cast<int>(std::nearbyint(ps->emissionRate));
    ps->Emit(emitted);
  }
  if (auto* a = GetComponent<engine::AudioSource>()) {
    a->pitch = ScaledPitch(0.95f);
    a->Play();
  }
  if (auto* mesh = GetComponent<engine::Renderer>()) mesh->SetEnabled(false);
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  nextLook_ = engine::Time::time() + kBrokenLook;
  engine::trace::Emit(kinds::Broken, {{"object", gameObject().name}, {"particles", emitted}});
}

void BreakableObject::Update() {
  if (!broken || removed_ || engine::Time::time() < nextLook_) return;
  nextLook_ = engine::Time::time() + kBrokenLook;
  FreePooledObjects(gameObject());
  const engine::ParticleSystem* ps = breakParticles.get();
  if (!ps || ps->particleCount() > 0) return;
  engine::trace::Emit(kinds::Cleanup, {{"object", gameObject().name}, {"op", "removed"}});
  removed_ = true;
  world().Destroy(&gameObject());
}

}  // namespace game
