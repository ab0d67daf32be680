#pragma once
// A health kit, taken by walking into it: below the maximum it heals the
// player, its minimap marker goes at once and (with `removeOnUse`) the kit
// is switched off; at full health it plays its full sound and stays.
#include "engine/core/handle.h"
#include "world/pickup.h"

namespace game {

// Scene fields (with `removeOnUse` and the sounds).
struct HealthPickupTuning {
  float healthToAdd = 25;
  engine::Ref<engine::GameObject> pickbtn;  // content for the player's HUD
};

class HealthPickup : public Pickup, public HealthPickupTuning {
 public:
  static constexpr const char* kTypeName = "HealthPickup";
  static void Reflect(engine::TypeBuilder<HealthPickup>& t);

  HealthPickup() : Pickup(PickupKind::Health) {}

  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  void Touched(engine::GameObject& other);
};

}  // namespace game
