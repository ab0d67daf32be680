#pragma once
// The practice course's water: a trigger volume whose box is the water, its
// top the surface. Each physics step the player's body stays in it, the
// walker learns whether it is in the water, swimming, under the surface and
// holding its breath; leaving the volume clears all of that. Falling or
// jumping in splashes (the footsteps' water landing sound). The level water
// of the world (its fog, light and effects) takes over from this.
#include <memory>

#include "engine/core/component.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

namespace game {

class FPSRigidBodyWalker;

class CourseWater : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CourseWater";
  static void Reflect(engine::TypeBuilder<CourseWater>& t);

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  static FPSRigidBodyWalker* WalkerOf(engine::Collider& other);
  void EnterWater(engine::Collider& other, FPSRigidBodyWalker& w);
  static void Reset(FPSRigidBodyWalker& w);
  float Surface() const;

  engine::Collider* volume_ = nullptr;
  engine::AudioSource* splash_ = nullptr;
  bool swimTimeState_ = false;
};

}  // namespace game
