#pragma once
// Finding the player the way every component of a gameplay scene does: the
// main camera's CameraControl names the player object.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class CameraControl;

// The CameraControl of the world's main camera; while a scripted sequence
// holds the player (framework/player_hold.h), the held rig's; or none.
CameraControl* MainCameraControl(engine::World& world);
// The player object of that CameraControl, or none.
engine::GameObject* FindMainPlayer(engine::World& world);

}  // namespace game
