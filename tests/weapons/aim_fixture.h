#pragma once
// The movement course with the player rig's aim, sway and pivot, and its
// placeholder weapon in hand. The vitals are switched off so a test decides
// whether the player aims; everything else runs as in play.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "player/course_fixture.h"
#include "player/fps_player.h"
#include "player/weapon_links.h"
#include "weapons/gun_sway.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_pivot.h"

namespace zorn_test {

// An inventory for rigs whose holder has none: only the state the aim reads.
class TestInventory : public engine::Component, public game::InventoryLink {
 public:
  static constexpr const char* kTypeName = "TestInventory";
  static void Reflect(engine::TypeBuilder<TestInventory>&) {}
  game::HeldWeapon* weapon = nullptr;
  game::HeldWeapon* currentWeapon() const override { return weapon; }
};

class AimCourse : public WalkerCourse {
 protected:
  void SetUp() override {
    WalkerCourse::SetUp();
    vitals = player->GetComponent<game::FPSPlayer>();
    aim = player->GetComponent<game::Ironsights>();
    ASSERT_TRUE(vitals && aim);
    vitals->SetEnabled(false);
    holder = w.Find("Players/PlayerRig/Camera Object/Weapon Rig");
    ASSERT_TRUE(holder);
    sway = holder->GetComponent<game::GunSway>();
    pivot = holder->GetComponentInChildren<game::WeaponPivot>();
    mainCam = w.Find("Players/PlayerRig/Camera Object/Main Camera")->GetComponent<engine::Camera>();
    weapCam = w.Find("Players/PlayerRig/Camera Object/Main Camera/Weapon Camera")->GetComponent<engine::Camera>();
    ASSERT_TRUE(sway && pivot && mainCam && weapCam);
    weapon = aim->currentWeapon();
    ASSERT_TRUE(weapon);
  }
  // Starts the run on the open field with the rest of its script (times from
  // the start) and plays until it has settled, standing still.
  void Begin(const std::string& script = "") {
    Play("at 0 send Course StartAt \"Open Field\"\n" + script, kSettled);
  }
  static constexpr float kSettled = 1.5f;
  // The holder's inventory, or a stand-in holding the current weapon.
  game::InventoryLink* Inventory() {
    if (auto* inv = holder->GetComponent<game::InventoryLink>()) return inv;
    auto* inv = holder->AddComponent<TestInventory>();
    inv->weapon = weapon;
    inv->currentSlot = 1;
    return inv;
  }
  float Now() const { return float(engine::Time::time()); }

  game::FPSPlayer* vitals = nullptr;
  game::Ironsights* aim = nullptr;
  engine::GameObject* holder = nullptr;
  game::GunSway* sway = nullptr;
  game::WeaponPivot* pivot = nullptr;
  engine::Camera* mainCam = nullptr;
  engine::Camera* weapCam = nullptr;
  game::WeaponBehavior* weapon = nullptr;
};

}  // namespace zorn_test
