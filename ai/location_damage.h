#pragma once
// A damageable body part of an NPC (on layer 13). The player's hits are
// scaled by `damageMultiplier` and passed to the owner's CharacterDamage;
// a part with a `headShot` clip is a head: a player's killing hit on it
// from closer than 15 units, not by a blast, counts one head shot in
// GameManager. Hits by anything else pass unscaled and never count.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "framework/damage.h"

namespace engine {
struct AudioClip;
class Rigidbody;
}  // namespace engine

namespace game {

class AI;

class LocationDamage : public engine::Component, public DamageReceiver {
 public:
  static constexpr const char* kTypeName = "LocationDamage";
  static void Reflect(engine::TypeBuilder<LocationDamage>& t);

  engine::Ref<AI> AIComponent;
  float damageMultiplier = 1.0f;
  float damageForce = 2.75f;
  std::shared_ptr<const engine::AudioClip> headShot;
  bool headShotState = false;
  float sloMoKillChance = 0;
  float sloMoTime = 0.9f;
  engine::Ref<engine::Transform> myTransform;

  void ApplyDamage(float damage, const engine::Vector3& attackDir, const engine::Vector3& attackerPos,
                   engine::Transform* attacker, bool isPlayer, bool isExplosion);

  DamageRole damageRole() const override { return DamageRole::NpcPart; }
  bool acceptsDamage() const override;
  void ReceiveDamage(const DamageHit& hit) override;

  void OnEnable() override;

 private:
  void PlayHeadShot();
  engine::Ref<engine::Rigidbody> body_;
};

}  // namespace game
