#include "player/main_player.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "framework/player_hold.h"
#include "player/camera_control.h"

namespace game {

CameraControl* MainCameraControl(engine::World& world) {
  engine::Camera* cam = engine::Camera::Main(world);
  if (!cam) return nullptr;
  return cam->GetComponent<CameraControl>();
}

engine::GameObject* FindMainPlayer(engine::World& world) {
  CameraControl* control = MainCameraControl(world);
  if (control && control->playerObj) return control->playerObj.get();
  // A parachute drop or a cut-scene films the level with its own camera
  // while it holds the player's rig (switched off) for later.
  engine::GameObject* held = HeldPlayer();
  if (!held) return nullptr;
  // A sequence holds the whole rig: its camera names the player object.
  if (auto* rigCamera = held->GetComponentInChildren<CameraControl>(true))
    if (rigCamera->playerObj) return rigCamera->playerObj.get();
  return held;
}

}  // namespace game
