#pragma once
// An NPC's health and death, on the NPC's root. Hits come straight from
// attackers (`ApplyDamage`) or through a body part (`LocationDamage`). A
// hurt NPC below 65 % of its health turns on its attacker once. At 0 it dies
// once: `onDie` is raised, it leaves the registry and stops, and its body
// either goes limp (an NPC with a rig of several rigid bodies: kinematic
// while alive, simulated from death on, pushed by the killing hit) or is
// swapped for a `deadReplacement` copy in the same pose. `RemoveBody`
// takes the body away after `bodyStayTime` when `removeBody` is set.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/scene/clone.h"
#include "framework/damage.h"

namespace engine {
struct AudioClip;
class Rigidbody;
}  // namespace engine

namespace game {

class AI;
class RemoveBody;

class CharacterDamage : public engine::Component, public DamageReceiver {
 public:
  static constexpr const char* kTypeName = "CharacterDamage";
  static void Reflect(engine::TypeBuilder<CharacterDamage>& t);

  engine::Event onDie;
  engine::Ref<AI> AIComponent;
  engine::Ref<RemoveBody> RemoveBodyComponent;
  float hitPoints = 100;
  float initialHitPoints = 100;
  float attackForce = 2.75f;
  engine::Ref<engine::Transform> gunObj;
  engine::Ref<engine::GameObject> gunInst;
  std::vector<engine::Ref<engine::Rigidbody>> bodies;
  bool ragdollActive = false;
  bool ragdollState = false;
  std::shared_ptr<const engine::Prefab> deadReplacement;
  engine::Ref<engine::Transform> dead;
  std::shared_ptr<const engine::AudioClip> dieSound;
  bool notParent = false;
  bool removeBody = false;
  float bodyStayTime = 15;
  float sloMoDeathChance = 0;
  bool sloMoBackstab = true;
  float sloMoDeathTime = 0.9f, sloMoBackstabTime = 0.9f;
  engine::Vector3 attackerPos2{0, 0, 0}, attackDir2{0, 0, 0};
  engine::Ref<engine::Transform> myTransform;
  bool explosionCheck = false;
  int raymask = layers::Mask(layers::kNpc);

  void ApplyDamage(float damage, const engine::Vector3& attackDir, const engine::Vector3& attackerPos,
                   engine::Transform* attacker, bool isPlayer, bool isExplosion, engine::Rigidbody* hitBody,
                   float bodyForce);

  // The two halves of ApplyDamage, for the body parts (which score the head
  // shot between them): Hurt takes the hit and says whether it killed;
  // Kill then runs the death.
  bool Hurt(float damage, const engine::Vector3& attackDir, const engine::Vector3& attackerPos,
            engine::Transform* attacker, bool isPlayer, bool isExplosion);
  void Kill(bool isPlayer, bool isExplosion, engine::Transform* attacker, engine::Rigidbody* hitBody,
            float bodyForce);
  // The trace line of a hit (part: the body part's name, or "root").
  void TraceHit(std::string_view part, float amount, float multiplier, bool headShot) const;

  // Scene and script calls ("Die", "DieByHeadshot"): a killing hit by the
  // player, on the body or on the head from close by, taken the same way
  // as a shot (debug buttons and run scripts use them).
  void KilledByPlayer();
  void KilledByHeadshot();

  DamageRole damageRole() const override { return DamageRole::NpcRoot; }
  bool acceptsDamage() const override;
  void ReceiveDamage(const DamageHit& hit) override;

  void OnEnable() override;
  void Update() override;

 private:
  void Die();
  void RagDollDie(engine::Rigidbody* hitBody, float bodyForce);
  engine::Routine PushRagdoll(engine::Ref<engine::Rigidbody> hitBody);
  engine::Rigidbody* BoneNearestShot() const;
  void PlayDieSound();
  void LeaveRegistry();
  void StopBehaviour();
  void HandOverBody(RemoveBody* remover);
  void PushDeadBody(engine::GameObject& body);
  bool dying_ = false;  // the hit being taken kills
};

// `dst` takes the world pose of `src`, and so on down the children that
// have the same names (direct children only at each level).
void CopyTransformsRecurse(const engine::Transform& src, engine::Transform& dst);

}  // namespace game
