#pragma once
// A volume that hurts whoever stays in it: the player's body, and NPCs with
// CharacterDamage. One timer serves everyone inside, so the zone deals one
// hit per `delay` in all, to whoever is processed first once it is due.
#include "engine/core/component.h"

namespace game {

// Scene fields.
struct DamageZoneTuning {
  float damage = 1;      // per hit
  float delay = 1.75f;   // seconds between hits
};

class DamageZone : public engine::Component, public DamageZoneTuning {
 public:
  static constexpr const char* kTypeName = "DamageZone";
  static void Reflect(engine::TypeBuilder<DamageZone>& t);

  double damageTime = 0;  // the earliest time of the next hit

  void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace game
