#pragma once
// The hub component on the player object: hit points and what the other
// player components link to. Grows with the player's vitals.
#include "engine/core/component.h"

namespace game {

class FPSPlayer : public engine::Component {
 public:
  static constexpr const char* kTypeName = "FPSPlayer";
  static void Reflect(engine::TypeBuilder<FPSPlayer>& t);

  float hitPoints = 100;
  float maximumHitPoints = 200;
  bool zoomed = false;       // aiming
  bool canBackstab = false;  // a melee swing now would be a back-stab

  // Takes `damage` off the hit points (never below 0) and keeps the total
  // taken, until the full vitals arrive. No attacker is passed for falls.
  void ApplyDamage(float damage);
  float damageTaken = 0;
};

}  // namespace game
