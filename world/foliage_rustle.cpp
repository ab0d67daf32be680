#include "world/foliage_rustle.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "player/footsteps.h"
#include "world/rustle.h"

namespace game {

void FoliageRustle::Reflect(engine::TypeBuilder<FoliageRustle>&) {}

void FoliageRustle::Start() {
  if (engine::Camera* cam = engine::Camera::Main(gameObject().world()))
    if (engine::Transform* parent = cam->transform().parent())
      FootstepsComponent = parent->gameObject().GetComponent<Footsteps>();
  rustleFx = gameObject().AddComponent<engine::AudioSource>();
  rustleFx->playOnAwake = false;
  rustleFx->spatialBlend = 1;
  rustleFx->volume = FootstepsComponent ? FootstepsComponent->foliageRustleVol : 1;
  rustleFx->pitch = 1;
  rustleFx->dopplerLevel = 0;
  rustleFx->maxDistance = 10;
  rustleFx->rolloffMode = engine::AudioRolloff::Linear;
}

void FoliageRustle::OnTriggerEnter(engine::Collider& other) {
  const Footsteps* steps = FootstepsComponent.get();
  if (!steps || steps->foliageRustles.empty() || !rustleFx || !RustlesThings(other)) return;
  const auto& clip = steps->foliageRustles[size_t(engine::Random::Range(0, int(steps->foliageRustles.size())))];
  rustleFx->clip = clip;
  rustleFx->Play();
  TraceRustle(*this, clip);
}

}  // namespace game
