#pragma once
// A land mine: a body carrying this component and a child sphere trigger
// carrying another (`isRadiusCollider`). In its first frame the body settles
// on the ground below it, turned to the ground's slope. Stepped on (the
// player, an NPC or anything with a rigid body entering the sphere) it beeps,
// explodes `damageDelay` later and hurts `damageDelay` after that; hit by
// anything it explodes and hurts at once. Its blast deals the full
// `explosionDamage` to everything in the clear within 1.5 x `radius`, then
// its own collider goes off. A mine set off by damage is removed once its
// sound has ended; a stepped-on one stays, spent. NPCs move without bodies of
// their own, so the sphere also looks for them on the NPCs' layer every
// physics step (bodies come in as the sphere's trigger contacts).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/physics_types.h"
#include "framework/damage.h"
#include "world/blast.h"
#include "world/blast_show.h"

namespace engine {
class AudioSource;
class Collider;
class SphereCollider;
struct AudioClip;
}  // namespace engine

namespace game {

class WeaponEffects;

// What a scene sets.
struct MineTuning {
  float explosionDamage = 200;  // everywhere in reach
  float damageDelay = 0.2f;     // stepped on: from the beep to the blast, and from the blast to the damage
  float blastForce = 15;
  std::shared_ptr<const engine::AudioClip> explosionFX;
  std::shared_ptr<const engine::AudioClip> beepFx;
  bool isRadiusCollider = false;  // this one sits on the mine's trigger sphere
  int blastMask = -1;
  int initPosMask = -1;  // what the mine settles on
};

class MineExplosion : public engine::Component, public MineTuning, public DamageReceiver {
 public:
  static constexpr const char* kTypeName = "MineExplosion";
  static void Reflect(engine::TypeBuilder<MineExplosion>& t);

  engine::Ref<WeaponEffects> WeaponEffectsComponent;  // found at start when the scene leaves it out

  // Live state.
  float radius = 0;  // of the trigger sphere
  bool audioPlayed = false;
  bool triggered = false;  // stepped on
  bool detonated = false;
  bool inPosition = false;  // settled on the ground
  engine::Vector3 explodePos{0, 0, 0};

  // Any amount sets an armed mine off at once (ignored on the trigger sphere).
  void ApplyDamage(float damage);
  // The blast sequence (the trigger starts it on the body when stepped on).
  void Detonate();

  DamageRole damageRole() const override { return DamageRole::Mine; }
  bool acceptsDamage() const override { return !isRadiusCollider; }
  void ReceiveDamage(const DamageHit& hit) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  enum class Phase : unsigned char { Armed, Beeping, Exploded, Spent };
  void SteppedOnBy(const engine::Collider& other);
  void SetOff(const char* cause);
  void Explode();
  void Hurt();
  void PlayClip(const std::shared_ptr<const engine::AudioClip>& clip, float pitch);
  void Trace(const char* op) const;
  MineExplosion* Body() const;

  Phase phase_ = Phase::Armed;
  double nextAt_ = 0;  // the next step of the sequence, or the next look at the sound while removing
  bool removing_ = false;
  const char* cause_ = "damage";
  engine::Ref<engine::AudioSource> source_;
  engine::Ref<engine::SphereCollider> sphere_;  // the body's trigger sphere (the sphere's own on the sphere)
  std::vector<engine::Collider*> inSphere_;     // the sphere's look for NPCs
  ObjectMeshes meshes_;
  std::vector<engine::RaycastHit> groundHits_;
  BlastSweep sweep_;
};

}  // namespace game
