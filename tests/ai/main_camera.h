#pragma once
// NPCs, spawners and triggers find the player through the main camera's
// CameraControl: tests give their player one.
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "player/camera_control.h"

namespace zorn_test {

inline engine::GameObject* AddMainCamera(engine::World& w, engine::GameObject* player) {
  engine::GameObject* cam = w.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>();
  cam->AddComponent<game::CameraControl>()->playerObj = player;
  return cam;
}

}  // namespace zorn_test
