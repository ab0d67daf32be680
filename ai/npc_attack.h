#pragma once
// An NPC's weapon. The attack sequence calls Fire() once per shot cycle; a
// burst weapon (`burstShots` > 1) keeps firing one shot per `fireRate`
// while the target stays a valid one. Each shot casts a ray from the NPC's
// eye toward the target's last seen aim point, off by up to `inaccuracy`
// per axis beyond 2.5 units, and hurts what it hits by its layer: the
// player, another NPC or a level object. Every shot sounds at loudness 0.8.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/physics/physics_types.h"

namespace engine {
struct AudioClip;
class AudioSource;
class MeshRenderer;
}  // namespace engine

namespace game {

class AI;
class FPSRigidBodyWalker;
class LevelMusic;
class WeaponEffects;

class NPCAttack : public engine::Component {
 public:
  static constexpr const char* kTypeName = "NPCAttack";
  static void Reflect(engine::TypeBuilder<NPCAttack>& t);

  engine::Ref<AI> AIComponent;
  engine::Ref<WeaponEffects> WeaponEffectsComponent;
  engine::Ref<FPSRigidBodyWalker> FPSWalker;
  engine::Ref<engine::GameObject> playerObj;
  engine::Ref<engine::Transform> myTransform;
  engine::Vector3 targetPos{0, 0, 0};
  float inaccuracy = 0.5f;
  float fireRate = 0.097f;
  int burstShots = 0;
  float force = 20;
  float damage = 10;
  bool isMeleeAttack = false;
  float damageAmt = 0;
  bool doneShooting = true;
  int shotsFired = 0;
  bool shooting = false;
  bool reloading = false;
  bool mFlashState = false;
  engine::Vector3 rayOrigin{0, 0, 0}, targetDir{0, 0, 1};
  std::vector<engine::RaycastHit> hits;
  bool hitObject = false;
  engine::Ref<engine::MeshRenderer> muzzleFlash;
  std::shared_ptr<const engine::AudioClip> firesnd;
  float fireFxRandPitch = 0.86f;
  engine::Ref<engine::AudioSource> aSource;
  float shootStartTime = 0;

  void Fire();

  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Ref<LevelMusic> music_;  // the scene's, found at the first shot at the player
  float Now() const;
  void FireOneShot();
  void HurtWhatWasHit(const engine::RaycastHit& hit);
  bool TargetStillValid() const;
};

}  // namespace game
