#pragma once
// A target for the weapons range: it takes hits as an NPC's body or one of
// its body parts would, keeps count and reports each hit to the trace. A
// target that is switched off (`alive` false) refuses hits, as a dead
// NPC's parts do.
#include <string>

#include "engine/core/component.h"
#include "framework/damage.h"

namespace game {

class RangeTarget : public engine::Component, public DamageReceiver {
 public:
  static constexpr const char* kTypeName = "RangeTarget";
  static void Reflect(engine::TypeBuilder<RangeTarget>& t);

  bool root = false;        // stands for the NPC itself rather than a body part
  std::string part = "Torso";
  bool headShot = false;    // this part is the head
  bool alive = true;

  int hits = 0;
  float damageTaken = 0;
  float lastDamage = 0;

  DamageRole damageRole() const override { return root ? DamageRole::NpcRoot : DamageRole::NpcPart; }
  bool acceptsDamage() const override { return alive; }
  void ReceiveDamage(const DamageHit& hit) override;
};

}  // namespace game
