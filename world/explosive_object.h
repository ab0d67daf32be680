#pragma once
// Something that blows up when its hit points run out: a level barrel, or a
// pooled grenade (its fuse sets it off). `damageDelay` after being set off it
// explodes (the effect, its mesh hidden, the sound) and damages everything in
// `radius` that it can see, falling off with distance, pushing rigid bodies;
// other explosives in reach go off in turn. Once the sound has ended a level
// object frees what is stuck in it and is removed, a pooled one is put back
// as new and returned to its pool.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "framework/damage.h"
#include "world/blast.h"
#include "world/blast_show.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class WeaponEffects;

// What a scene sets.
struct ExplosiveTuning {
  float hitPoints = 100;  // health left (taken off by every hit)
  float explosionDamage = 200;  // at the centre
  float damageDelay = 0.2f;     // seconds from being set off to the blast
  float blastForce = 15;        // push on rigid bodies (times their mass)
  float radius = 7;
  int blastMask = -1;           // the layers the blast looks for
  int objectPoolIndex = 0;      // 0: a level object; else the pool entry it returns to
};

class ExplosiveObject : public engine::Component, public ExplosiveTuning, public DamageReceiver {
 public:
  static constexpr const char* kTypeName = "ExplosiveObject";
  static void Reflect(engine::TypeBuilder<ExplosiveObject>& t);

  engine::Ref<WeaponEffects> WeaponEffectsComponent;  // found at start when the scene leaves it out
  engine::Ref<engine::AudioSource> aSource;           // the explosion sound (the object's own source)

  // Live state.
  float initialHitPoints = 100;
  bool detonated = false;
  bool audioPlayed = false;

  // Takes `damage` off; at none left (the first time) the blast sequence starts.
  void ApplyDamage(float damage);
  // Sets it off now, as a fuse running out does: its hit points and one more.
  void Detonate();
  // Back to its unexploded state (a pooled explosive before it is reused).
  void ResetExplosiveObject();
  bool exploded() const { return phase_ == Phase::Exploded; }

  DamageRole damageRole() const override { return DamageRole::Explosive; }
  void ReceiveDamage(const DamageHit& hit) override;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  enum class Phase : unsigned char { Intact, SetOff, Exploded };
  void Take(float damage, const char* cause);
  void Explode();
  void CleanUp();

  Phase phase_ = Phase::Intact;
  double blastAt_ = 0;
  double nextPoll_ = 0;
  const char* cause_ = "damage";
  ObjectMeshes meshes_;
  BlastSweep sweep_;
};

}  // namespace game
