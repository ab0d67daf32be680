#include "engine/effects/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/effects/effects_system.h"
#include "engine/math/mathf.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
constexpr float kDeg2Rad = 0.017453292519943295f;
}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("maxParticles", &ParticleSystem::maxParticles)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("tint", &ParticleSystem::tint)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("shapeAngle", &ParticleSystem::shapeAngle)
      .field("randomSeed", &ParticleSystem::randomSeed);
}

void ParticleSystem::Awake() {
  // At least one slot is made, and changing maxParticles afterwards does not resize the pool.
  particles_.assign(static_cast<size_t>(Clamp(maxParticles, 1, kMaxCapacity)), Particle{});
  // The + 1 gives seed 0 a nonzero state; xorshift maps zero to zero, so every draw would be 0.
  rng_ = static_cast<uint32_t>(randomSeed) * 2654435761u + 1;
}

void ParticleSystem::OnEnable() {
  EffectsSystem::Of(world()).Add(this);
  if (playOnAwake) Play();
}

// Emission state and live particles are kept, so enabling again resumes them; Play returns early
// if playing_ is still set.
void ParticleSystem::OnDisable() { EffectsSystem::Of(world()).Remove(this); }

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  playTime_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { count_ = 0; }

float ParticleSystem::NextUnit() {
  // xorshift32: each system has its own sequence, so effects never disturb
  // the game's random generator.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitOne() {
  if (count_ >= static_cast<int>(particles_.size())) return;
  const Transform& t = transform();
  Vector3 dir = kForward;
  if (shapeAngle > 0) {
    // Uniform over the cone's cap around +Z.
    const float cosMax = std::cos(Clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad);
    // Equal steps in z cover equal areas of a sphere, so drawing z evenly, not the angle, avoids
    // crowding at the axis.
    const float z = 1 - NextUnit() * (1 - cosMax);
    const float phi = NextUnit() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    dir = {r * std::cos(phi), r * std::sin(phi), z};
  }
  Particle& p = particles_[count_++];
  p.position = t.position();
  p.velocity = t.rotation() * dir * startSpeed;
  p.startColor = startColor;
  p.startSize = startSize;
  p.startLifetime = startLifetime;
  p.remainingLifetime = startLifetime;
}

void ParticleSystem::Emit(int count) {
  if (particles_.empty()) return;  // not awake yet: nothing to hold them
  // The pool takes no more than it holds: the rest would be refused one by one.
  count = std::min(count, static_cast<int>(particles_.size()));
  for (int i = 0; i < count; ++i) EmitOne();
}

int ParticleSystem::Burst() {
  const int n = std::max(0, RoundToInt(emissionRate));
  Emit(n);
  return n;
}

int ParticleSystem::GetParticles(Particle* buffer, int size) const {
  const int n = std::clamp(size, 0, count_);
  std::copy_n(particles_.begin(), n, buffer);
  return n;
}

void ParticleSystem::SetParticles(const Particle* buffer, int n) {
  n = std::clamp(n, 0, count_);
  std::copy_n(buffer, n, particles_.begin());
  // Written-back particles without lifetime go now.
  for (int i = 0; i < n; ++i)
    if (particles_[i].remainingLifetime <= 0) {
      // With dt 0 nothing is emitted or moved; one pass drops every expired particle, hence the
      // break.
      Simulate(0);
      break;
    }
}

void ParticleSystem::Simulate(float dt) {
  if (dt > 0 && playing_) {
    playTime_ += dt;
    float span = dt;
    if (!looping && playTime_ >= duration) {
      span = std::max(0.0f, dt - (playTime_ - duration));
      playing_ = false;
    }
    // Never more owed than the pool holds, so the count below fits an int
    // (a huge rate over a long frame would not) and no debt outlives it.
    const float owed = emissionRate * span;  // an endless rate over no time is no number: nothing owed
    emitCarry_ = std::min(emitCarry_ + (owed > 0 ? owed : 0.0f), static_cast<float>(particles_.size()));
    // A hair of slack so that rate x time summed frame by frame still
    // gives the whole count (10 per second for 60 frames is 10).
    const int n = static_cast<int>(emitCarry_ + 1e-4f);
    emitCarry_ = std::max(0.0f, emitCarry_ - static_cast<float>(n));
    Emit(n);
  }
  const Vector3 gravity(0, -kGravity * gravityModifier * dt, 0);
  int keep = 0;
  for (int i = 0; i < count_; ++i) {
    Particle& p = particles_[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) continue;
    p.velocity += gravity;
    p.position += p.velocity * dt;
    if (keep != i) particles_[keep] = p;
    ++keep;
  }
  count_ = keep;
}

}  // namespace engine
