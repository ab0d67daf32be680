/*
 * Passes hits on this collider to the player's ApplyDamage. Start settles which player that is;
 * the message handler then reads the same link for each hit, and drops the hit when the link is
 * empty.
 */
#include "player/lean_collider_damage.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "player/camera_control.h"
#include "player/fps_player.h"

namespace game {

void LeanColliderDamage::Reflect(engine::TypeBuilder<LeanColliderDamage>& t) {
  ZORN_FIELD(t, FPSPlayerComponent);
  t.message("ApplyDamage", &LeanColliderDamage::ApplyDamage);
}

void LeanColliderDamage::Start() {
  // A link already set wins, then the main camera's player, then an FPSPlayer found through this
  // object's parents.
  if (FPSPlayerComponent) return;
  if (engine::Camera* main = engine::Camera::main())
    if (const auto* cam = main->gameObject().GetComponent<CameraControl>())
      if (engine::GameObject* p = cam->playerObj.get()) FPSPlayerComponent = p->GetComponent<FPSPlayer>();
  if (!FPSPlayerComponent) FPSPlayerComponent = gameObject().GetComponentInParent<FPSPlayer>();
  if (!FPSPlayerComponent) engine::Log::Warning("LeanColliderDamage: no player found; hits on the lean collider are lost");
}

void LeanColliderDamage::ApplyDamage(float damage) {
  if (FPSPlayer* p = FPSPlayerComponent.get()) p->ApplyDamage(damage, nullptr, false);
}

}  // namespace game
