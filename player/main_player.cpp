/*
 * Follows the main camera to its CameraControl and from there to the player object; a missing
 * camera, control or player link gives null.
 */
#include "player/main_player.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "player/camera_control.h"

namespace game {

CameraControl* MainCameraControl(engine::World& world) {
  engine::Camera* cam = engine::Camera::Main(world);
  if (!cam) return nullptr;
  return cam->GetComponent<CameraControl>();
}

engine::GameObject* FindMainPlayer(engine::World& world) {
  CameraControl* control = MainCameraControl(world);
  return control ? control->playerObj.get() : nullptr;
}

}  // namespace game
