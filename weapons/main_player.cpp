/*
 * Follows the main camera's CameraControl to the player object, and gives null as soon as one link
 * is missing.
 */
#include "weapons/main_player.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "player/camera_control.h"

namespace game {

engine::GameObject* MainPlayerObject() {
  engine::Camera* cam = engine::Camera::main();
  CameraControl* control = cam ? cam->GetComponent<CameraControl>() : nullptr;
  return control ? control->playerObj.get() : nullptr;
}

}  // namespace game
