#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) { animators_.reserve(128); }

AnimationSystem& AnimationSystem::Of(World& world) { return world.GetOrAddSystem<AnimationSystem>(); }

void AnimationSystem::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
  auto it = std::find(animators_.begin(), animators_.end(), a);
  if (it == animators_.end()) return;
  // Events may disable animators mid-walk: leave a hole and close it after.
  if (walking_) {
    *it = nullptr;
    holes_ = true;
  } else {
    animators_.erase(it);
  }
}

size_t AnimationSystem::animatorCount() const {
  return animators_.size() - static_cast<size_t>(std::count(animators_.begin(), animators_.end(), nullptr));
}

void AnimationSystem::LateFrame() {
  const float dt = world_.time().deltaTime;
  walking_ = true;
  // By index: events may enable more animators (they join the end and run now).
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) world_.Guard(a, "animation", [&] { a->Advance(dt); });
  walking_ = false;
  if (holes_) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    holes_ = false;
  }
}

}  // namespace engine
