#pragma once
// What the lift and the moving platform share: the player rides them (the
// walker parents the body to a PlatformLink it stands on), a spent casing
// landing on one goes straight back to its pool, and each turn is recorded
// in the run trace. Each move is its time x 60 x `speed` long. A mover on a
// (kinematic) body moves it every physics step, so that what stands on it
// is carried by the simulation; one without a body moves every frame.
#include "engine/core/component.h"
#include "engine/math/types.h"
#include "player/platform_link.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Mover : public engine::Component, public PlatformLink {
 public:
  // Not a component type of its own: the base of MovingElevator and MovingPlatform.
  float direction = 1;  // +1 or -1 along the way

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;

 protected:
  // Sets `direction` to `to`, recording a change.
  void Turn(float to);
  // Turns as the mover's ends say for a mover at `at`, and returns the way
  // it goes for a move of `delta` (time x 60).
  virtual engine::Vector3 Step(const engine::Vector3& at, float delta) = 0;

 private:
  void Advance(float dt);

  engine::Rigidbody* body_ = nullptr;
};

}  // namespace game
