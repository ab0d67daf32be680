#pragma once
// How attacks reach what they hit. An attacker (a player weapon, an NPC
// weapon, an arrow, a blast, a hazard volume, a mover) finds a collider and
// hands one `DamageHit` to `DeliverHit` with its rules: by the collider's
// layer, the receiver roles to try and in which order. Every receiver (the
// player's body and lean collider, NPC roots and body parts, damageable level
// objects) answers through `DamageReceiver`, found on the hit object by its
// role, so no attacker needs to see the folder its target lives in.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "framework/layers.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

// How a hit was dealt.
enum class HitKind : std::uint8_t { Shot, Melee, Arrow, Blast, Fall, Hazard, Crush };

// One hit, with everything any receiver takes. Receivers read what they need:
// level objects only `damage`; NPC parts all but `hitBody` and `bodyForce`.
struct DamageHit {
  float damage = 0;
  engine::Vector3 point{0, 0, 0};        // where it landed
  engine::Vector3 attackDir{0, 0, 0};
  engine::Vector3 attackerPos{0, 0, 0};
  engine::Ref<engine::Transform> attacker;  // none for blasts without an owner
  HitKind how = HitKind::Shot;
  bool isPlayer = false;                    // dealt by the player (counts toward kills and head shots)
  engine::Ref<engine::Rigidbody> hitBody;
  float bodyForce = 0;

  bool isExplosion() const { return how == HitKind::Blast; }
  bool melee() const { return how == HitKind::Melee; }
};

// Which receiver a component is; attackers pick by role in the order their
// rules give (an NPC root before its parts, a falling object before the rest).
enum class DamageRole : std::uint8_t {
  NpcRoot,        // CharacterDamage
  NpcPart,        // LocationDamage
  FallingObject,  // AppleFall
  Breakable,      // BreakableObject
  Explosive,      // ExplosiveObject
  Mine,           // MineExplosion
  Player,         // FPSPlayer
  LeanCollider,   // LeanColliderDamage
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

// One step of an attacker's rules for a layer: receiver roles in order.
struct RoleStep {
  enum class Pick : std::uint8_t {
    Each,       // every role the object has a receiver for
    First,      // the first role present (a present receiver that refuses still ends the step)
    RootAbove,  // the first role present on the object or, failing that, the nearest object above it
  };
  Pick pick = Pick::Each;
  std::array<DamageRole, 4> roles{};
  std::uint8_t count = 0;
};

constexpr RoleStep Step(RoleStep::Pick pick, std::initializer_list<DamageRole> roles) {
  RoleStep s;
  s.pick = pick;
  for (DamageRole r : roles)
    if (s.count < s.roles.size()) s.roles[s.count++] = r;
  return s;
}
constexpr RoleStep Each(std::initializer_list<DamageRole> roles) { return Step(RoleStep::Pick::Each, roles); }
constexpr RoleStep First(std::initializer_list<DamageRole> roles) { return Step(RoleStep::Pick::First, roles); }
constexpr RoleStep RootAbove(std::initializer_list<DamageRole> roles) {
  return Step(RoleStep::Pick::RootAbove, roles);
}

// What a hit on one layer does. `kAnyOtherLayer` stands for every layer the
// rules do not name.
inline constexpr int kAnyOtherLayer = -1;
struct LayerRule {
  int layer = kAnyOtherLayer;
  std::array<RoleStep, 2> steps{};
  std::uint8_t stepCount = 0;
  bool marksAlways = false;  // the attacker's hit marker shows even when no receiver took the hit

  constexpr LayerRule(int onLayer, RoleStep a, bool marks = false)
      : layer(onLayer), steps{a, RoleStep{}}, stepCount(1), marksAlways(marks) {}
  constexpr LayerRule(int onLayer, RoleStep a, RoleStep b, bool marks = false)
      : layer(onLayer), steps{a, b}, stepCount(2), marksAlways(marks) {}
};

// An attacker's rules, one table for all its hits.
struct DeliveryRules {
  std::span<const LayerRule> layers;
  bool onlyWilling = true;  // receivers that refuse hits just now (`acceptsDamage`) are passed by
};

struct Delivered {
  int taken = 0;        // receivers that took the hit
  bool marked = false;  // for the attacker's hit marker: something took it, or the layer marks always
};

// Sends `hit` to the receivers on `target` by its layer and `rules`. `once`,
// when given, holds the receivers this attack has already reached (a blast
// over several colliders of one NPC): they are passed by, and each new one
// is added.
Delivered DeliverHit(const DamageHit& hit, const engine::GameObject& target, const DeliveryRules& rules,
                     std::vector<DamageReceiver*>* once = nullptr);

}  // namespace game
