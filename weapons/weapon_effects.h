#pragma once
// The surface effects of hits: impact particles and sounds chosen by the hit
// object's tag, bullet holes taken from the pool, bullet tracers and the
// explosion particles. One instance serves a level (the player's weapons,
// NPC weapons, arrows, explosives); it sits on the scene's effects object
// with the impact objects below it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/effects/particle_system.h"
#include "engine/math/types.h"

namespace engine {
class Collider;
struct AudioClip;
struct RaycastHit;
}  // namespace engine

namespace game {

class WeaponBehavior;

using ClipList = std::vector<std::shared_ptr<const engine::AudioClip>>;

class WeaponEffects : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WeaponEffects";
  static void Reflect(engine::TypeBuilder<WeaponEffects>& t);
  static constexpr int kParticleBuffer = 256;

  // The instance made most recently, if it still exists.
  static WeaponEffects* instance();

  // Impact objects by surface (each an object whose children are particle systems).
  engine::Ref<engine::GameObject> dirtImpact, metalImpact, woodImpact, waterImpact, glassImpact, fleshImpact,
      stoneImpact;
  engine::Ref<engine::GameObject> explosion;
  engine::Ref<engine::GameObject> explosionObj;  // the one last used
  engine::Ref<engine::GameObject> impactObj;     // the one chosen for the last hit
  // Tracers.
  engine::Ref<engine::ParticleSystem> npcTracerParticles, playerTracerParticles, bubbleParticles;
  engine::Ref<engine::ParticleSystem> tracerParticles;  // the one in use
  // Water: the splash object (its children are particle systems), the
  // surface ripples, the bubbles under water and the trail of a swimmer.
  engine::Ref<engine::GameObject> waterSplash;
  engine::Ref<engine::ParticleSystem> rippleEffect, bubblesEffect, splashTrail;
  // Bullet holes: pool indices, one drawn at random per hole.
  std::vector<int> dirtMarksID, metalMarksID, woodMarksID, glassMarksID, stoneMarksID;
  std::vector<int> dirtMarksMeleeID, metalMarksMeleeID, woodMarksMeleeID;
  int markObjID = 0;
  // Impact sounds.
  ClipList defaultImpactSounds, metalImpactSounds, woodImpactSounds, waterImpactSounds, glassImpactSounds,
      fleshImpactSounds, stoneImpactSounds;
  ClipList defaultImpactSoundsMelee, metalImpactSoundsMelee, woodImpactSoundsMelee, fleshImpactSoundsMelee,
      stoneImpactSoundsMelee;
  std::shared_ptr<const engine::AudioClip> hitSound;
  float hitVolumeAmt = 1;

  // Particles and sound for a hit on `hitcol` at `hitPoint`, the burst
  // along `rayNormal`. Always true.
  bool ImpactEffects(const engine::Collider* hitcol, const engine::Vector3& hitPoint, bool NpcAttack,
                     bool meleeAttack, const engine::Vector3& rayNormal);
  // A bullet hole where a shot met a surface that takes them.
  void BulletMarks(const engine::RaycastHit& hit, bool meleeAttack);
  void BulletTracers(const engine::Vector3& direction, const engine::Vector3& position, float tracerDist,
                     float tracerDistSwim, bool isPlayer);
  void ExplosionEffect(const engine::Vector3& position);

  // The player's weapon in hand, found through the inventory (or null).
  WeaponBehavior* PlayerWeapon();

  void Awake() override;

 private:
  void Burst(engine::ParticleSystem& ps, const engine::Vector3& direction, bool tilt);
  std::vector<engine::Particle> activeParticles_;
  engine::Ref<engine::Component> inventory_;
};

}  // namespace game
