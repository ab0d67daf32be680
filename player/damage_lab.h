#pragma once
// Pieces of the damage lab scene, where a person or a test hurts, starves and
// drowns the player on purpose and tries the use key on things.
//
// `LabPad`: a trigger volume (or a scene call, "Fire") that does one thing to
// the player: a hit of `amount` from `attacker` (none: an unaimed hit), a
// hunger or thirst meter filled to the brim, a drowning hit, a heal or slow
// motion. `LabItem`: a "Usable" switch that takes the use key and counts how
// often it was worked. (The lab's medkit, food, drink and ammunition are the
// world's own pickups.)
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "player/pickup_link.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class FPSPlayer;

enum class LabAction { Hit, Starve, Parch, Drown, Heal, SlowMotion };

class LabPad : public engine::Component {
 public:
  static constexpr const char* kTypeName = "LabPad";
  static void Reflect(engine::TypeBuilder<LabPad>& t);

  LabAction action = LabAction::Hit;
  float amount = 25;  // damage, heal or slow-motion seconds
  engine::Ref<engine::Transform> attacker;
  bool melee = false;
  engine::Ref<FPSPlayer> player;  // the scene's player when not set

  // Does the pad's action to the player.
  void Fire();
  void OnTriggerEnter(engine::Collider& other) override;
};

class LabItem : public engine::Component, public PickupLink {
 public:
  static constexpr const char* kTypeName = "LabItem";
  static void Reflect(engine::TypeBuilder<LabItem>& t);

  int activations = 0;

  void ActivateObject();
};

}  // namespace game
