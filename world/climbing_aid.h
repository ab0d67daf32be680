#pragma once
// What the ladders and climbable ledges share: the player they hold, the
// test for the player's own collider, and the run trace of getting on and
// off. The player is the one whose collider came in (characters may be
// switched during a level); a collider without a walker of its own stands
// for the main camera's player, found as every level component finds it.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class FPSRigidBodyWalker;

class ClimbingAid : public engine::Component {
 public:
  // Not a component type of its own: the base of Ladder and EdgeClimbTrigger.
  engine::Ref<engine::GameObject> playerObj;  // found at start when the scene leaves it out

  void Start() override;

 protected:
  // The player's walker when `other` is a collider tagged "Player", else
  // none; `playerObj` is then that player.
  FPSRigidBodyWalker* WalkerFor(const engine::Collider& other);
  engine::Rigidbody* PlayerBody() const;
  // Records getting on (active) or off this ladder or ledge (edge).
  void TraceClimb(bool active, bool edge) const;
};

}  // namespace game
