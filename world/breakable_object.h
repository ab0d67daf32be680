#pragma once
// A crate or a pane that breaks when its hit points run out: it bursts into
// its particles, plays its sound, hides its mesh and lets nothing more hit
// it. While broken it gives back whatever is stuck in it (every 0.1 s) and
// is removed once its particles have all died; one without particles stays,
// hidden.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "framework/damage.h"

namespace engine {
class ParticleSystem;
}

namespace game {

struct BreakableTuning {
  float hitPoints = 150;  // health left (taken off by every hit)
};

class BreakableObject : public engine::Component, public BreakableTuning, public DamageReceiver {
 public:
  static constexpr const char* kTypeName = "BreakableObject";
  static void Reflect(engine::TypeBuilder<BreakableObject>& t);

  engine::Ref<engine::ParticleSystem> breakParticles;  // the particle system on the object
  bool broken = false;

  void ApplyDamage(float damage);

  DamageRole damageRole() const override { return DamageRole::Breakable; }
  void ReceiveDamage(const DamageHit& hit) override { ApplyDamage(hit.damage); }

  void Awake() override;
  void Update() override;

 private:
  void Break();
  double nextLook_ = 0;
  bool removed_ = false;
};

}  // namespace game
