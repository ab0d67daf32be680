#pragma once
// The mission pickups, on the player object (which has a collider and a
// rigid body). Touching the object tagged "Gun" hands over the mission
// weapon: it counts as carried, its inventory button (the tenth child of
// `panel`) is unlocked, the picked object leaves the minimap and the level
// (so it completes one objective only), the player character models hide,
// and one objective is done. Touching one tagged "Vest" takes the player
// off its tag "Player" and layer 11 for 5 s, and shows the armour bar,
// which drains 0.005 a frame from the next frame on until empty, and is
// never refilled (a vest taken with the bar empty shows it for one frame).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace game {

// Scene fields.
struct GunPickTuning {
  engine::Ref<engine::GameObject> armr;   // the armour bar (an image; its fill is the armour left)
  engine::Ref<engine::GameObject> gun;    // the mission weapon (a WeaponBehavior)
  engine::Ref<engine::GameObject> panel;  // the weapon inventory panel
};

class GunPick : public engine::Component, public GunPickTuning {
 public:
  static constexpr const char* kTypeName = "GunPick";
  static void Reflect(engine::TypeBuilder<GunPick>& t);

  // Seconds a vest keeps the player off its tag and layer.
  static constexpr float kVestSeconds = 5;
  // Fill taken off the armour bar each frame.
  static constexpr float kDrainPerFrame = 0.005f;

  bool armour = false;  // the armour bar is draining

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  void Touched(engine::GameObject& other);
  void PickGun(engine::GameObject& picked);
  void PickVest(engine::GameObject& vest);
  engine::Routine VestSequence();

  // The frame a vest was taken in: the bar it shows is up for that frame
  // at least, its drain starting with the next.
  uint64_t vestFrame_ = UINT64_MAX;
};

}  // namespace game
