#pragma once
// How attacks reach what they hit. An attacker (a player weapon, an NPC
// weapon, an arrow, a blast, a hazard volume) finds a collider and acts by
// the collider's layer. The player's body and lean collider are reached
// directly (player/ is below every attacker); NPC roots, NPC body parts and
// damageable level objects live in folders above some attackers, so they
// answer through `DamageReceiver`, found on the hit object by its role.
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

// Physics layers the attackers dispatch on.
namespace layers {
constexpr int kLevelObjects = 0;
constexpr int kBreakables = 1;
constexpr int kWater = 4;
constexpr int kPlayer = 11;
constexpr int kNpc = 13;
constexpr int kLeanCollider = 20;
}  // namespace layers

// One hit, with everything any receiver takes. Receivers read what they need:
// level objects only `damage`; NPC parts all but `hitBody` and `bodyForce`.
struct DamageHit {
  float damage = 0;
  engine::Vector3 attackDir{0, 0, 0};
  engine::Vector3 attackerPos{0, 0, 0};
  engine::Ref<engine::Transform> attacker;  // none for blasts without an owner
  bool isPlayer = false;
  bool isExplosion = false;
  engine::Ref<engine::Rigidbody> hitBody;
  float bodyForce = 0;
};

// Which receiver a component is; attackers pick by role in the order their
// rules give (an NPC root before its parts, a falling object before the rest).
enum class DamageRole {
  NpcRoot,        // CharacterDamage
  NpcPart,        // LocationDamage
  FallingObject,  // AppleFall
  Breakable,      // BreakableObject
  Explosive,      // ExplosiveObject
  Mine,           // MineExplosion
};

class DamageReceiver {
 public:
  virtual DamageRole damageRole() const = 0;
  // False while the receiver refuses hits (an NPC root whose AI is off).
  virtual bool acceptsDamage() const { return true; }
  virtual void ReceiveDamage(const DamageHit& hit) = 0;

 protected:
  ~DamageReceiver() = default;
};

// The live receiver with `role` on `object`, or null.
DamageReceiver* FindDamageReceiver(const engine::GameObject& object, DamageRole role);

}  // namespace game
