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
};

}  // namespace game
