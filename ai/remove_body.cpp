#include "ai/remove_body.h"

#include "ai/body_counter.h"
#include "ai/character_damage.h"
#include "ai/trace_kinds.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "weapons/free_pooled_objects.h"

namespace game {

void RemoveBody::Reflect(engine::TypeBuilder<RemoveBody>& t) {
  ZORN_FIELD(t, bodyStayTime);
  ZORN_FIELD(t, GunPickup);
}

void RemoveBody::Start() {
  startTime = static_cast<float>(world().time().time);
  // A body of a wave counts for the nearest wave above it before it leaves the group.
  if (BodyCounter* wave = gameObject().GetComponentInParent<BodyCounter>()) wave->CountBody(gameObject());
  transform().SetParent(nullptr);
  // A body that carries a minimap marker loses its icon at once.
  if (auto* marker = GetComponent<engine::MinimapMarker>()) {
    if (marker->HasIcon())
      marker->RemoveIcon();
    else
      engine::Log::Warning("Graphic Item of " + gameObject().name + " not exist in scene");
  }
}

void RemoveBody::FixedUpdate() {
  // A body that starts at 100 with a stay of 15 goes in the first fixed step past 115.
  if (removed_ || !(world().time().time > startTime + bodyStayTime)) return;
  // Set before the work, so a further step cannot repeat it.
  removed_ = true;
  // Detached before Destroy, so the pickup is no longer part of the hierarchy that goes.
  if (engine::GameObject* gun = GunPickup.get()) gun->transform().SetParent(nullptr);
  FreeArrows(gameObject());
  if (engine::trace::On())
    engine::trace::Emit(kinds::NpcBodyRemoved, {{"object", gameObject().Path()}, {"after", bodyStayTime}});
  world().Destroy(&gameObject());
}

}  // namespace game
