#pragma once
// A small fighting ground for NPC tests: a floor, the registry, a player
// (capsule, vitals, a movement controller that stays switched off so its
// published state can be set by hand) carrying a stand-in inventory whose
// weapon the test configures, and hostile soldiers from the shipped
// template.
#include <gtest/gtest.h>

#include <string>

#include "ai/ai.h"
#include "ai/character_damage.h"
#include "ai/npc_attack.h"
#include "ai/npc_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/scene/clone.h"
#include "engine/services/application.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/weapon_links.h"
#include "main_camera.h"
#include "support/trace.h"

namespace npcfight {

// The weapon in the player's hands, as the inventory would hand it out.
struct TestWeapon : game::HeldWeapon {
  void CheckForReload() override {}
  void CancelWeaponPull(bool) override {}
};

class TestInventory : public engine::Component, public game::InventoryLink {
 public:
  static constexpr const char* kTypeName = "TestInventory";
  static void Reflect(engine::TypeBuilder<TestInventory>&) {}
  game::HeldWeapon* currentWeapon() const override { return armed ? const_cast<TestWeapon*>(&weapon) : nullptr; }
  TestWeapon weapon;
  bool armed = true;
};

struct FightWorld : ::testing::Test {
  static constexpr float kFrame = 1.0f / 60;
  engine::World w;
  game::NPCRegistry* registry = nullptr;
  engine::GameObject* player = nullptr;
  game::FPSPlayer* vitals = nullptr;
  game::FPSRigidBodyWalker* walker = nullptr;
  TestInventory* inventory = nullptr;
  engine::GameObject* lean = nullptr;

  void SetUp() override {
    engine::Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
    engine::GameObject* floor = w.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
    registry = w.CreateObject(game::NPCRegistry::kObjectName)->AddComponent<game::NPCRegistry>();
    player = w.CreateObject("Player");
    player->tag = "Player";
    player->SetLayer(11);
    player->transform().SetPosition({0, 1, 0});
    player->AddComponent<engine::CapsuleCollider>()->height = 2;
    vitals = player->AddComponent<game::FPSPlayer>();
    walker = player->AddComponent<game::FPSRigidBodyWalker>();
    walker->SetEnabled(false);
    lean = w.CreateObject("Lean", &player->transform());
    lean->SetLayer(20);
    lean->AddComponent<engine::CapsuleCollider>()->height = 1.5f;
    walker->leanObj = lean;
    inventory = w.CreateObject("Weapon", &player->transform())->AddComponent<TestInventory>();
    zorn_test::AddMainCamera(w, player);
  }

  // A hostile soldier from the template, at `at` facing +z (or `yaw`).
  game::AI* Soldier(const std::string& name, const engine::Vector3& at, float yaw = 0,
                    const char* path = "templates/HostileSoldier.json") {
    const engine::Quaternion rot = engine::Euler(0, yaw, 0);
    engine::GameObject* o = engine::InstantiatePrefab(w, engine::Prefab{path}, nullptr, &at, &rot);
    EXPECT_NE(o, nullptr);
    if (!o) return nullptr;
    o->name = name;
    return o->GetComponent<game::AI>();
  }
  game::CharacterDamage* Health(game::AI* ai) { return ai->GetComponent<game::CharacterDamage>(); }
  void RunFor(float seconds) { testsupport::Frames(w, static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  float Now() const { return static_cast<float>(w.time().time); }
  void Wall(const engine::Vector3& at, const engine::Vector3& size) {
    engine::GameObject* o = w.CreateObject("Wall");
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = size;
  }
};

}  // namespace npcfight
