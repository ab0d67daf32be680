#include "world/fence_rustle.h"

#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "weapons/play_clip_at.h"
#include "world/rustle.h"

namespace game {

void FenceRustle::Reflect(engine::TypeBuilder<FenceRustle>& t) {
  ZORN_FIELD(t, fenceRustles);
  ZORN_FIELD(t, rustleVol);
}

void FenceRustle::OnTriggerEnter(engine::Collider& other) {
  const double now = engine::Time::time();
  if (fenceRustles.empty() || !RustlesThings(other) || now - lastRustleTime <= 1) return;
  const auto& clip = fenceRustles[size_t(engine::Random::Range(0, int(fenceRustles.size())))];
  PlayClipAt(clip, transform().position(), rustleVol, 1, 1, 1, 500);
  lastRustleTime = now;
  TraceRustle(*this, clip);
}

}  // namespace game
