#pragma once
// A volume that kills: the player entering it dies (with `killInvulnerable`
// even while invulnerable), any other body falling in is switched off, and
// static things are left alone. Placed on an object without a collider, it
// gives it a trigger box.
#include "engine/core/component.h"

namespace game {

// Scene fields.
struct InstantDeathColliderTuning {
  bool killInvulnerable = true;  // also kills a player who is invulnerable just now
};

class InstantDeathCollider : public engine::Component, public InstantDeathColliderTuning {
 public:
  static constexpr const char* kTypeName = "InstantDeathCollider";
  static void Reflect(engine::TypeBuilder<InstantDeathCollider>& t);

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
