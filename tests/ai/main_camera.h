#pragma once
// NPCs, spawners and triggers find the player through the main camera's
// CameraControl: tests give their player one.
#include <gtest/gtest.h>

#include "ai/npc_registry.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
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

// A registry on "NPC Manager" and a player tagged "Player" behind the main
// camera, placed at `at`, with a capsule (returned for its size).
struct RegistryWorld : ::testing::Test {
  engine::World w;
  game::NPCRegistry* registry = nullptr;
  engine::GameObject* player = nullptr;

  engine::CapsuleCollider* MakeRegistryAndPlayer(const engine::Vector3& at = {0, 0, 0}) {
    registry = w.CreateObject(game::NPCRegistry::kObjectName)->AddComponent<game::NPCRegistry>();
    player = w.CreateObject("Player");
    player->tag = "Player";
    AddMainCamera(w, player);
    player->transform().SetPosition(at);
    return player->AddComponent<engine::CapsuleCollider>();
  }
};

}  // namespace zorn_test
