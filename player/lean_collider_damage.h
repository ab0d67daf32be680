#pragma once
// On the player's lean collider (layer 20): hits that land on it go to the
// player's vitals.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class FPSPlayer;

class LeanColliderDamage : public engine::Component {
 public:
  static constexpr const char* kTypeName = "LeanColliderDamage";
  static void Reflect(engine::TypeBuilder<LeanColliderDamage>& t);

  engine::Ref<FPSPlayer> FPSPlayerComponent;

  // A hit with no attacker, not melee.
  void ApplyDamage(float damage);

  void Start() override;
};

}  // namespace game
