#pragma once
// The volume under a lift: a player caught in it dies (his invulnerability
// left as it is) with a squish, once, until he has left it more than a
// second after the crush.
#include <memory>

#include "engine/core/component.h"

namespace engine {
struct AudioClip;
}

namespace game {

// Scene fields.
struct ElevatorCrushColliderTuning {
  std::shared_ptr<const engine::AudioClip> squishSnd;
};

class ElevatorCrushCollider : public engine::Component, public ElevatorCrushColliderTuning {
 public:
  static constexpr const char* kTypeName = "ElevatorCrushCollider";
  static void Reflect(engine::TypeBuilder<ElevatorCrushCollider>& t);

  bool fxPlayed = false;  // a crush has happened and is not yet re-armed
  double crushTime = 0;   // when the last crush happened

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
