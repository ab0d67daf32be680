#pragma once
// On the player object: once the body has wandered more than `threshold`
// metres (horizontally) from the origin, the whole world is moved back so
// that the body stands over x = z = 0 again, heights kept. Parentless
// objects move (not those on layer 14, nor those kept across scene loads),
// and so do the live particles of every particle system; the active terrain
// is refreshed. The camera reads `worldRecenterTime` and does not smooth
// across the jump. Nothing moves while the game is paused.
#include <vector>

#include "engine/core/component.h"
#include "engine/effects/particle_system.h"
#include "player/recenter_link.h"

namespace engine {
class GameObject;
}

namespace game {

// Scene fields.
struct WorldRecenterTuning {
  float threshold = 700;       // horizontal distance from the origin that shifts the world
  bool refreshTerrain = true;  // rewrite the active terrain after a shift
};

class WorldRecenter : public engine::Component, public WorldRecenterTuning, public RecenterLink {
 public:
  static constexpr const char* kTypeName = "WorldRecenter";
  static void Reflect(engine::TypeBuilder<WorldRecenter>& t);

  // Working lists of a shift, kept between shifts (their room stays).
  std::vector<engine::GameObject*> objects;
  std::vector<engine::ParticleSystem*> systems;
  std::vector<engine::Particle> emitterParticles;
  int numParticlesAlive = 0;

  void LateUpdate() override;

 private:
  void Shift(const engine::Vector3& p);
};

}  // namespace game
