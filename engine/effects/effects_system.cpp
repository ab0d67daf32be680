/*
 * Holds the particle systems that their OnEnable and OnDisable add and remove, and passes the
 * world's scaled frame delta to each one's Simulate in LateFrame.
 */
#include "engine/effects/effects_system.h"

#include <algorithm>

#include "engine/effects/particle_system.h"

namespace engine {

EffectsSystem::EffectsSystem(World& world) : world_(world) { systems_.reserve(64); }

EffectsSystem& EffectsSystem::Of(World& world) { return world.GetOrAddSystem<EffectsSystem>(); }

void EffectsSystem::Add(ParticleSystem* p) {
  // A repeated Add is ignored, since a duplicate entry would be simulated twice per frame.
  if (std::find(systems_.begin(), systems_.end(), p) == systems_.end()) systems_.push_back(p);
}

void EffectsSystem::Remove(ParticleSystem* p) {
  // Order kept: stepping order stays the enabling order.
  systems_.erase(std::remove(systems_.begin(), systems_.end(), p), systems_.end());
}

void EffectsSystem::LateFrame() {
  const float dt = world_.time().deltaTime;
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Simulate(dt);
}

}  // namespace engine
