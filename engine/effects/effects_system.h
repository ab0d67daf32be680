#pragma once
// The effects system of a world: steps every enabled, active particle
// system once per frame with the scaled frame delta, after LateUpdate (the
// systems' LateFrame). Particles emitted during the frame by game code are
// stepped in the same frame. It joins a world when the first particle
// system is enabled.
#include <vector>

#include "engine/core/world.h"

namespace engine {

class ParticleSystem;

class EffectsSystem : public WorldSystem {
 public:
  explicit EffectsSystem(World& world);
  static EffectsSystem& Of(World& world);

  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);
  size_t systemCount() const { return systems_.size(); }
  // The enabled, active particle systems (the 3D view draws them).
  const std::vector<ParticleSystem*>& systems() const { return systems_; }
  void LateFrame() override;

 private:
  World& world_;
  std::vector<ParticleSystem*> systems_;
};

}  // namespace engine
