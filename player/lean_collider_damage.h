#pragma once
// On the player's lean collider (layer 20): hits that land on it go to the
// player's vitals.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "framework/damage.h"

namespace game {

class FPSPlayer;

class LeanColliderDamage : public engine::Component, public DamageReceiver {
 public:
  static constexpr const char* kTypeName = "LeanColliderDamage";
  static void Reflect(engine::TypeBuilder<LeanColliderDamage>& t);

  engine::Ref<FPSPlayer> FPSPlayerComponent;

  // A hit with no attacker, not melee.
  void ApplyDamage(float damage);
  DamageRole damageRole() const override { return DamageRole::LeanCollider; }
  void ReceiveDamage(const DamageHit& hit) override { ApplyDamage(hit.damage); }

  void Start() override;
};

}  // namespace game
