#pragma once
// The shipped player rig on a floor, with one weapon under test in its
// weapon holder in place of the rig's own, and targets down range:
// an NPC body part and root 10 m ahead, level objects and a water surface
// elsewhere. Fire and the other buttons are pressed through the input kit,
// so the weapon reads them from the player's action record as in play.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/clone.h"
#include "engine/scene/prefab_asset.h"
#include "engine/services/application.h"
#include "framework/damage.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/smooth_mouse_look.h"
#include "support/run_trace_file.h"
#include "support/trace.h"
#include "support/trace_reader.h"
#include "weapons/range_target.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_effects.h"

namespace zorn_test {

class FiringRange : public ::testing::Test {
 protected:
  // Masks of the shipped weapons: everything but the player's own layers.
  static constexpr int kBulletMask = ~((1 << game::layers::kPlayer) | (1 << game::layers::kLeanCollider));

  void SetUp() override {
    engine::Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
    ASSERT_TRUE(engine::Input::LoadDefaultBindings());
    ASSERT_TRUE(runTrace.Open("firing-trace"));
    Box("Floor", {0, -0.5f, 0}, {40, 1, 60}, 0, "Dirt");
    w.CreateObject("Effects")->AddComponent<game::WeaponEffects>();
    std::string err;
    auto rig = engine::AssetTraits<engine::Prefab>::Load("templates/PlayerRig.json", err);
    ASSERT_TRUE(rig) << err;
    engine::GameObject* r = engine::InstantiatePrefab(w, *rig);
    ASSERT_TRUE(r);
    auto at = [&](const char* path) { return &r->transform().Find(path)->gameObject(); };
    player = at("Player");
    look = at("Camera Object")->GetComponent<game::SmoothMouseLook>();
    // The rig's own inventory and weapons stand aside for the one weapon
    // under test, which takes the rig's weapon holder (its sound sources).
    inventory = r->GetComponentInChildren<game::PlayerWeapons>(true);
    ASSERT_TRUE(inventory);
    inventory->SetEnabled(false);
    std::vector<game::WeaponBehavior*> own;
    r->GetComponentsInChildren(own, true);
    for (game::WeaponBehavior* o : own) o->gameObject().SetActive(false);
    holder = at("Camera Object/Weapon Rig/Weapon Pivot");
    engine::GameObject* g = w.CreateObject("Rifle");
    g->transform().SetParent(&holder->transform(), false);
    weapon = g->AddComponent<game::WeaponBehavior>();
    weapon->fireSnd = engine::AudioClip::Make("shot", 0.3f);
    weapon->noammoSnd = engine::AudioClip::Make("click", 0.1f);
    weapon->reloadSnd = engine::AudioClip::Make("reload", 1.0f);
    weapon->reloadLastSnd = engine::AudioClip::Make("reload_last", 0.5f);
    weapon->meleeSnd = engine::AudioClip::Make("swing", 0.2f);
    weapon->bulletMask = kBulletMask;
    weapon->bulletsLeft = 30;
    weapon->readyTime = 0;
    part = Target("Target Torso", {0, 1.9f, 10}, false);
  }
  void TearDown() override {
    engine::Application::SetAssetsPath("assets");
  }

  engine::GameObject* Box(const char* name, engine::Vector3 at, engine::Vector3 size, int layer,
                          const char* tag = "") {
    engine::GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(size);
    o->SetLayer(layer);
    o->tag = tag;
    o->AddComponent<engine::BoxCollider>();
    return o;
  }
  // A body part (or an NPC root) on the NPC layer, straight ahead of the camera.
  game::RangeTarget* Target(const char* name, engine::Vector3 at, bool root) {
    engine::GameObject* o = Box(name, at, {3, 3, 0.5f}, game::layers::kNpc, "Flesh");
    auto* t = o->AddComponent<game::RangeTarget>();
    t->root = root;
    return t;
  }

  // Runs `seconds` at `fps`, calling `each` after every frame.
  void Play(float seconds, float fps = 60, const std::function<void()>& each = {}) {
    const int frames = int(seconds * fps + 0.5f);
    for (int i = 0; i < frames; ++i) {
      w.Frame(1.0f / fps);
      if (each) each();
    }
  }
  // One shot (a press of one frame), then a little time for it to land.
  void Shoot() {
    Tap("Fire");
    Play(0.2f);
  }
  // Past the level's first 2 s, when reloads are allowed.
  void Settle(float fps = 60) { Play(2.5f, fps); }
  void Press(const char* button, bool down = true) { engine::Input::SetButton(button, down); }
  // Holds a button for one frame.
  void Tap(const char* button, float fps = 60) {
    Press(button);
    Play(1 / fps, fps);
    Press(button, false);
    Play(1 / fps, fps);
  }

  std::vector<nlohmann::json> Lines(const char* kind) const;

  engine::World w;
  testsupport::RunTraceFile runTrace;
  engine::GameObject* player = nullptr;
  engine::GameObject* holder = nullptr;
  game::PlayerWeapons* inventory = nullptr;  // the rig's, set aside
  game::SmoothMouseLook* look = nullptr;
  game::WeaponBehavior* weapon = nullptr;
  game::RangeTarget* part = nullptr;
};

}  // namespace zorn_test
