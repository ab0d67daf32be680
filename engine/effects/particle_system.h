#pragma once
// A particle emitter simulated on the CPU in scaled game time (time scale 0
// freezes it). Particles live in world space: each starts at the system's
// position, heading along its forward axis (spread over a cone of
// `shapeAngle` degrees), and does not follow the object afterwards.
//
// - Play starts emitting at `emissionRate` particles per second (with
//   `playOnAwake` it starts each time the component becomes enabled and
//   active); Stop stops emitting and lets the live ones run out, Clear
//   removes them. A non-looping system stops emitting after `duration`.
// - Emit(n) adds n particles now, playing or not. A "burst" is Burst():
//   the emission rate rounded half to even.
// - Capacity is fixed at `maxParticles`, made once when the component wakes:
//   nothing is allocated while playing; emissions beyond it are dropped.
// - Live particles are kept oldest first. GetParticles copies the first
//   ones (oldest first, newest last) into a caller's buffer; SetParticles
//   writes the first n back and leaves the others as they are (a particle
//   written with no remaining lifetime dies).
// - Simulation: gravity (`gravityModifier` x 9.81 down), then motion; a
//   particle dies when its remaining lifetime reaches 0. A disabled
//   component or an inactive object stands still.
// - Colour: each particle keeps its start colour; what is drawn is that
//   colour times `tint` (a material-like tint that also changes live ones).
//
// The systems of a world are stepped by the effects system after LateUpdate
// (see effects_system.h).
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

struct Particle {
  Vector3 position{0};
  Vector3 velocity{0};
  Color startColor;
  float startSize = 1;
  float remainingLifetime = 0;
  float startLifetime = 0;
};

class ParticleSystem : public Component {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";
  static void Reflect(TypeBuilder<ParticleSystem>& t);
  static constexpr int kMaxCapacity = 100000;

  int maxParticles = 256;
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5;
  float emissionRate = 10;  // particles per second while playing
  float startSpeed = 5;
  float startLifetime = 5;
  float startSize = 1;
  Color startColor;
  Color tint;
  float gravityModifier = 0;
  float shapeAngle = 25;  // cone half-angle, degrees; 0 goes straight along forward
  int randomSeed = 1;

  void Play();
  void Stop();
  void Clear();
  bool isPlaying() const { return playing_; }
  // Emitting, or any particle still alive.
  bool IsAlive() const { return playing_ || count_ > 0; }
  int particleCount() const { return count_; }
  int capacity() const { return static_cast<int>(particles_.size()); }

  void Emit(int count);
  // Emits the emission rate rounded half to even; returns how many.
  int Burst();

  // Copies up to `size` live particles, oldest first; returns how many.
  int GetParticles(Particle* buffer, int size) const;
  // Overwrites the first min(n, count) live particles.
  void SetParticles(const Particle* buffer, int n);
  // Start colour times tint.
  Color DrawColor(const Particle& p) const { return p.startColor * tint; }

  // One step of `dt` seconds of game time (the effects system calls it).
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitOne();
  float NextUnit();  // [0, 1)

  std::vector<Particle> particles_;  // capacity-sized; the first count_ live
  int count_ = 0;
  bool playing_ = false;
  float playTime_ = 0;
  float emitCarry_ = 0;
  uint32_t rng_ = 1;
};

}  // namespace engine
