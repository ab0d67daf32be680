#pragma once
// Something hanging that drops when it is hit or touched: its rigid body
// hangs with gravity off until then; the first hit or contact plays its sound
// and switches gravity on, and it falls as any physics object. Later hits do
// nothing.
#include "engine/core/component.h"
#include "framework/damage.h"

namespace game {

class AppleFall : public engine::Component, public DamageReceiver {
 public:
  static constexpr const char* kTypeName = "AppleFall";
  static void Reflect(engine::TypeBuilder<AppleFall>& t);

  void ApplyDamage(float damage);

  DamageRole damageRole() const override { return DamageRole::FallingObject; }
  void ReceiveDamage(const DamageHit& hit) override { ApplyDamage(hit.damage); }
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  void Fall();
};

}  // namespace game
