// What an NPC sees and hears of its target: the player's gunfire within
// hearing range (through walls), the lean point when the player leans out,
// and a sight ray inside the view cone and the engagement range.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "ai/ai.h"
#include "ai/character_damage.h"
#include "ai/trace_kinds.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/weapon_links.h"

namespace game {

namespace {
// Dot product with the NPC's forward below which an unalerted NPC does not
// see the player (a half-angle of about 117 degrees).
constexpr float kBehind = -0.45f;

bool Within(const engine::Collider* c, const engine::Transform* root) {
  return c && root && c->gameObject().transform().IsChildOf(*root);
}
}  // namespace

// Null when there is no walker or it has no lean object, so check the result before using it.
engine::Transform* AI::LeanPoint() const {
  const FPSRigidBodyWalker* w = FPSWalker.get();
  engine::GameObject* lean = w ? w->leanObj.get() : nullptr;
  return lean ? &lean->transform() : nullptr;
}

bool AI::TargetIsPlayer() const {
  const engine::Transform* t = target.get();
  // The null check on the target comes first because LeanPoint may be null as well, and two nulls
  // would compare as a match.
  return t && (t == playerTransform.get() || t == LeanPoint());
}

// Reads playerIsBehind as CanSeeTarget last left it; CharacterDamage::Hurt tests the same flag
// before it multiplies a melee hit.
bool AI::backstabbable() const {
  const CharacterDamage* health = CharacterDamageComponent.get();
  return playerIsBehind && health && health->hitPoints > 0;
}

HeldWeapon* AI::PlayerWeapon() const {
  if (const engine::GameObject* p = playerObj.get())
    if (const FPSPlayer* vitals = p->GetComponent<FPSPlayer>())
      if (HeldWeapon* held = vitals->currentWeapon()) return held;
  const engine::GameObject* o = weaponObj.get();
  const InventoryLink* inventory = o ? o->GetComponent<InventoryLink>() : nullptr;
  return inventory ? inventory->currentWeapon() : nullptr;
}

// Aims a quarter of the capsule height above the player's position, so a height of 2 gives 0.5.
// CanSeeTarget measures its hearing distance to a point with the same offset.
void AI::AimAtPlayer() {
  target = playerTransform.get();
  targetEyeHeight = 0.25f * PlayerCapsuleHeight();
}

void AI::Perceived(const char* sense) {
  if (!engine::trace::On()) return;
  const engine::Transform* t = target.get();
  engine::trace::Emit(kinds::NpcPerceived,
                      {{"object", gameObject().Path()}, {"sense", sense},
                       {"target", TargetIsPlayer() ? std::string("player") : t ? t->gameObject().Path() : ""}});
}

bool AI::TargetDestroyed() const {
  // Named something once, and that is gone (a body replaced on its death).
  return (target.rawIndex() != 0 && !target) || (TargetAIComponent.rawIndex() != 0 && !TargetAIComponent);
}

void AI::LostTarget(const char* why) {
  if (engine::trace::On())
    engine::trace::Emit(kinds::NpcLostTarget, {{"object", gameObject().Path()}, {"reason", why}});
}

void AI::CanSeeTarget() {
  const float now = Now();
  if (now < spawnTime + 1) return;  // just (re)spawned: still finding its feet

  // A target that went away.
  const AI* targetAI = TargetAIComponent.get();
  const engine::Transform* t = target.get();
  if ((targetAI && !targetAI->enabled()) || (t && !t->gameObject().activeInHierarchy()) || TargetDestroyed()) {
    target = nullptr;
    TargetAIComponent = nullptr;
    targetVisible = false;
    heardTarget = false;
    LostTarget("gone");
    return;
  }

  const engine::Vector3 eye = transform().position() + engine::kUp * eyeHeight;
  engine::GameObject* player = playerObj.get();
  const auto* capsule = player ? player->GetComponent<engine::CapsuleCollider>() : nullptr;
  const FPSRigidBodyWalker* walker = FPSWalker.get();
  if ((factionNum != 1 || playerAttacked) && capsule && playerTransform) {
    const engine::Vector3 aim = playerTransform->position() + engine::kUp * (0.25f * capsule->height);
    const float d = glm::distance(eye, aim);
    if (huntPlayer) {
      AimAtPlayer();
    } else {
      if (!heardPlayer) {
        const double dropTime = walker ? walker->dropTime : -16;
        if (now > dropTime + 2.5 && d < listenRange && (!target || TargetIsPlayer())) {
          const HeldWeapon* weapon = PlayerWeapon();
          if (weapon && now < weapon->shootStartTime + 2 && !weapon->silent) {
            if (target && target.get() == LeanPoint()) {
              targetEyeHeight = 0;
              pursueTarget = true;
            } else {
              AimAtPlayer();
            }
            timeout = now + 6;
            heardPlayer = true;
            Perceived("sound");
            return;
          }
        }
      }
      engine::Transform* lean = LeanPoint();
      if (d < attackRangeAmt && walker && lean) {
        const float leanSize = std::fabs(walker->leanAmt);
        if (d > 2 && leanSize > 0.1f && target.get() == playerTransform.get() &&
            (now < attackedTime + 6 || heardPlayer)) {
          target = lean;
          targetEyeHeight = 0;
        }
        if ((d < 2 || leanSize < 0.1f) && target.get() == lean) AimAtPlayer();
      }
    }
  }

  // Sight.
  t = target.get();
  targetAI = TargetAIComponent.get();
  const bool targetIsPlayer = TargetIsPlayer();
  if (!t || !(targetIsPlayer || (targetAI && targetAI->enabled()))) {
    targetVisible = false;
    return;
  }
  targetPos = t->position() + t->up() * targetEyeHeight;
  targetDistance = glm::distance(eye, targetPos);
  targetDirection = targetDistance > 0 ? (targetPos - eye) / targetDistance : transform().forward();
  if (targetDistance > attackRangeAmt) {
    sightBlocked = true;
    targetVisible = false;
    return;
  }
  const int count = engine::Physics::RaycastAll(eye, targetDirection, hits, targetDistance, searchMask);
  sightBlocked = false;
  if (!huntPlayer && timeout < now && now > attackedTime + 6 && targetIsPlayer && !heardPlayer &&
      !(walker && walker->sprintActive) && glm::dot(targetDirection, transform().forward()) < kBehind) {
    sightBlocked = true;
    playerIsBehind = true;
    targetVisible = false;
    return;
  }
  playerIsBehind = false;
  // Nearest first: the engine hands the hits back in no set order.
  std::sort(hits.begin(), hits.begin() + count,
            [](const engine::RaycastHit& a, const engine::RaycastHit& b) { return a.distance < b.distance; });
  for (int i = 0; i < count; ++i) {
    const engine::RaycastHit& h = hits[i];
    if (Within(h.collider, t)) {
      attackHit = h;
      break;
    }
    if (Within(h.collider, &transform())) continue;  // its own body
    sightBlocked = true;
    break;
  }
  const bool wasVisible = targetVisible;
  if (!sightBlocked) {
    pursueTarget = t == LeanPoint();
    targetVisible = true;
    if (!wasVisible) Perceived("sight");
    return;
  }
  if (targetAI && !huntPlayer && targetAI->attackTime > now &&
      glm::distance(transform().position(), targetAI->transform().position()) < listenRange) {
    timeout = now + 6;
    if (!heardTarget) {
      heardTarget = true;
      Perceived("sound");
    }
  }
  targetVisible = false;
}

}  // namespace game
