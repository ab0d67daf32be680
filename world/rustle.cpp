#include "world/rustle.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/physics/collider.h"
#include "framework/layers.h"
#include "world/trace_kinds.h"

namespace game {

bool RustlesThings(const engine::Collider& other) {
  const int layer = other.gameObject().layer();
  return layer == layers::kPlayer || layer == layers::kNpc;
}

void TraceRustle(const engine::Component& by, const std::shared_ptr<const engine::AudioClip>& clip) {
  if (!engine::trace::On()) return;
  engine::trace::Emit(kinds::Rustle, {{"object", by.gameObject().Path()}, {"clip", clip ? clip->name : ""}});
}

}  // namespace game
