#pragma once
// The animation system of a world: updates every enabled, active Animator
// once per frame with the scaled frame delta, after LateUpdate (the systems'
// LateFrame), in the order they were enabled. It joins a world when the
// first animator is enabled.
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Animator;

class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World& world);
  static AnimationSystem& Of(World& world);

  void Add(Animator* a);
  void Remove(Animator* a);
  size_t animatorCount() const;
  void LateFrame() override;

 private:
  World& world_;
  std::vector<Animator*> animators_;
  bool walking_ = false;
  bool holes_ = false;
};

}  // namespace engine
