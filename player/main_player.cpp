#include "player/main_player.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "framework/player_hold.h"
#include "player/camera_control.h"

namespace game {

CameraControl* MainCameraControl(engine::World& world) {
  if (engine::Camera* cam = engine::Camera::Main(world))
    if (auto* control = cam->GetComponent<CameraControl>()) return control;
  // A parachute drop or a cut-scene films the level with its own camera
  // while it holds the player's rig (switched off) for later.
  engine::GameObject* held = HeldPlayer();
  return held ? held->GetComponentInChildren<CameraControl>(true) : nullptr;
}

engine::GameObject* FindMainPlayer(engine::World& world) {
  CameraControl* control = MainCameraControl(world);
  return control ? control->playerObj.get() : nullptr;
}

}  // namespace game
