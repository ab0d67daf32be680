#include "ai/character_damage.h"

#include <glm/geometric.hpp>

#include "ai/ai.h"
#include "ai/location_damage.h"
#include "ai/npc_attack.h"
#include "ai/npc_registry.h"
#include "ai/npc_spawner.h"
#include "ai/remove_body.h"
#include "ai/trace_kinds.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ragdoll.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prefab_asset.h"
#include "player/fps_player.h"
#include "player/weapon_links.h"
#include "weapons/arrow_object.h"
#include "weapons/free_pooled_objects.h"
#include "weapons/play_clip_at.h"

namespace game {

namespace {
constexpr float kTurnBelow = 0.65f;  // share of health under which a hit turns the NPC on its attacker
// Factor on a melee hit from behind: 3 damage takes 96 points.
constexpr float kBackstab = 32;

// The order settles overlaps: a blast set off by the player is reported as "explosion", not
// "player".
const char* Cause(bool isPlayer, bool isExplosion, const engine::Transform* attacker) {
  if (isExplosion) return "explosion";
  if (isPlayer) return "player";
  if (attacker && attacker->gameObject().GetComponent<AI>()) return "npc";
  return "other";
}

// Null for an inactive player too, in which case IgnorePlayer leaves the collisions as they are.
engine::CapsuleCollider* PlayerCapsule(const AI* ai) {
  engine::GameObject* p = ai ? ai->playerObj.get() : nullptr;
  return p && p->activeInHierarchy() ? p->GetComponent<engine::CapsuleCollider>() : nullptr;
}

FPSPlayer* PlayerVitals(const AI* ai) {
  engine::GameObject* p = ai ? ai->playerObj.get() : nullptr;
  return p ? p->GetComponent<FPSPlayer>() : nullptr;
}

// Pairs each collider of the body with the player's capsule, so that a fallen body does not block
// the player.
void IgnorePlayer(engine::GameObject& body, engine::CapsuleCollider* capsule) {
  if (!capsule) return;
  std::vector<engine::Collider*> colliders;
  body.GetComponentsInChildren(colliders, true);
  for (engine::Collider* c : colliders) engine::Physics::IgnoreCollision(*c, *capsule);
}
}  // namespace

// initialHitPoints, bodies and the ragdoll flags are not listed, because OnEnable, RagDollDie and
// Update set them at run time.
void CharacterDamage::Reflect(engine::TypeBuilder<CharacterDamage>& t) {
  ZORN_FIELD(t, onDie);
  ZORN_FIELD(t, AIComponent);
  ZORN_FIELD(t, hitPoints);
  ZORN_FIELD(t, attackForce);
  ZORN_FIELD(t, gunObj);
  ZORN_FIELD(t, deadReplacement);
  ZORN_FIELD(t, dieSound);
  ZORN_FIELD(t, notParent);
  ZORN_FIELD(t, removeBody);
  ZORN_FIELD(t, bodyStayTime);
  ZORN_FIELD(t, sloMoDeathChance);
  ZORN_FIELD(t, sloMoBackstab);
  ZORN_FIELD(t, sloMoDeathTime);
  ZORN_FIELD(t, sloMoBackstabTime);
  t.message("Die", &CharacterDamage::KilledByPlayer).message("DieByHeadshot", &CharacterDamage::KilledByHeadshot);
}

namespace {
engine::Transform* PlayerOf(const AI* ai) { return ai ? ai->playerTransform.get() : nullptr; }
}  // namespace

void CharacterDamage::KilledByPlayer() {
  engine::Transform* player = PlayerOf(AIComponent.get());
  // With no player the hit comes from one unit behind the NPC, so there is still a direction to
  // push the body in.
  const engine::Vector3 from = player ? player->position() : transform().position() - transform().forward();
  // Damage equal to hitPoints brings the health to exactly 0. The small upward offset keeps
  // normalize from dividing by zero when the player stands at the NPC's own position.
  ApplyDamage(hitPoints, glm::normalize(transform().position() - from + engine::Vector3(0, 1e-3f, 0)), from, player,
              true, false, nullptr, 0);
}

// Uses the first body part that has a headShot clip and falls back to KilledByPlayer when there is
// none. The hit starts one unit from the part, well inside the range LocationDamage asks of a head
// shot.
void CharacterDamage::KilledByHeadshot() {
  std::vector<LocationDamage*> parts;
  gameObject().GetComponentsInChildren(parts);
  for (LocationDamage* part : parts) {
    if (!part->headShot) continue;
    const engine::Vector3 at = part->transform().position();
    const engine::Vector3 from = at + transform().forward();  // from a step in front
    // The part multiplies the damage again, so it is divided out here and 1 is added against
    // rounding: 100 health and a multiplier of 4 give 26, which lands as 104.
    part->ApplyDamage(hitPoints / part->damageMultiplier + 1, -transform().forward(), from,
                      PlayerOf(AIComponent.get()), true, false);
    return;
  }
  KilledByPlayer();
}

// Whatever hitPoints holds at this moment becomes the full health that Hurt measures against. The
// number of rigid bodies gathered here later decides between ragdoll and replacement.
void CharacterDamage::OnEnable() {
  myTransform = &transform();
  RemoveBodyComponent = GetComponent<RemoveBody>();
  // Held back while the NPC lives; HandOverBody switches it on at death.
  if (RemoveBody* r = RemoveBodyComponent.get(); r && removeBody) r->SetEnabled(false);
  if (!AIComponent) AIComponent = GetComponent<AI>();
  initialHitPoints = hitPoints;
  std::vector<engine::Rigidbody*> found;
  gameObject().GetComponentsInChildren(found, true);
  bodies.assign(found.begin(), found.end());
}

// RagDollDie disables the AI, so a limp body no longer accepts hits.
bool CharacterDamage::acceptsDamage() const {
  const AI* ai = AIComponent.get();
  return ai && ai->enabled();
}

void CharacterDamage::ReceiveDamage(const DamageHit& hit) {
  ApplyDamage(hit.damage, hit.attackDir, hit.attackerPos, hit.attacker.get(), hit.isPlayer, hit.isExplosion(),
              hit.hitBody.get(), hit.bodyForce);
}

// ragdollActive is the wanted state, and ragdollState is true while the living setup is in place.
// Each branch flips ragdollState, so it runs once per change rather than each frame: both false
// sets up the living NPC, both true lets it go limp.
void CharacterDamage::Update() {
  // With one rigid body or none the NPC dies through Die, so there are no bones to switch.
  if (bodies.size() <= 1) return;
  AI* ai = AIComponent.get();
  engine::Animator* anim = ai ? ai->AnimatorComponent.get() : nullptr;
  auto* rig = gameObject().GetComponentInChildren<engine::Ragdoll>(true);
  if (!ragdollActive && !ragdollState) {
    // Alive: the animation moves the bones.
    if (rig) rig->Revive();
    for (auto& b : bodies)
      if (engine::Rigidbody* r = b.get()) r->isKinematic = true;
    if (anim) anim->SetEnabled(true);
    if (engine::Transform* gun = gunObj.get()) gun->gameObject().SetActive(true);
    if (engine::GameObject* copy = gunInst.get()) world().Destroy(copy);
    ragdollState = true;
  } else if (ragdollActive && ragdollState) {
    if (anim) anim->SetEnabled(false);
    IgnorePlayer(gameObject(), PlayerCapsule(ai));
    // Colliders of the standing NPC that are no bone (its capsule) would
    // hold the limbs up.
    std::vector<engine::Collider*> own;
    gameObject().GetComponentsInChildren(own, true);
    for (engine::Collider* c : own)
      if (!c->gameObject().GetComponentInParent<engine::Rigidbody>()) c->SetEnabled(false);
    // A Ragdoll component takes over the whole change; without one the bones are released one by
    // one.
    if (rig) {
      rig->GoLimp(engine::Vector3(0), transform().position());
    } else {
      engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world());
      for (auto& b : bodies) {
        if (engine::Rigidbody* r = b.get()) {
          r->isKinematic = false;
          physics.ApplyBodyFields(*r);  // now: the killing push may come before the next step
        }
      }
    }
    if (engine::Transform* gun = gunObj.get()) gun->gameObject().SetActive(false);
    ragdollState = false;
  }
}

void CharacterDamage::ApplyDamage(float damage, const engine::Vector3& attackDir, const engine::Vector3& attackerPos,
                                  engine::Transform* attacker, bool isPlayer, bool isExplosion,
                                  engine::Rigidbody* hitBody, float bodyForce) {
  if (hitPoints <= 0) return;
  const float before = hitPoints;
  const bool killed = Hurt(damage, attackDir, attackerPos, attacker, isPlayer, isExplosion);
  // Reports the health really lost: 30 damage on an NPC with 10 left is traced as 10. It stands
  // before Kill so that the hit is traced ahead of the death.
  TraceHit("root", before - hitPoints, 1, false);
  if (killed) Kill(isPlayer, isExplosion, attacker, hitBody, bodyForce);
}

bool CharacterDamage::Hurt(float damage, const engine::Vector3& attackDir, const engine::Vector3& attackerPos,
                           engine::Transform* attacker, bool isPlayer, bool isExplosion) {
  if (hitPoints <= 0) return false;
  AI* ai = AIComponent.get();
  if (ai && !ai->damaged && !ai->huntPlayer && initialHitPoints > 0 && hitPoints / initialHitPoints < kTurnBelow &&
      attacker && !isExplosion) {
    if (isPlayer) {
      if (!ai->ignoreFriendlyFire) {
        ai->target = ai->playerTransform.get();
        engine::GameObject* p = ai->playerObj.get();
        auto* capsule = p ? p->GetComponent<engine::CapsuleCollider>() : nullptr;
        ai->targetEyeHeight = 0.25f * (capsule ? capsule->height : 2.0f);
        ai->playerAttacked = true;
        ai->TargetAIComponent = nullptr;
        ai->damaged = true;
      }
    } else if (AI* other = attacker->gameObject().GetComponent<AI>(); other && other->factionNum != ai->factionNum) {
      ai->target = attacker;
      ai->TargetAIComponent = other;
      ai->targetEyeHeight = other->eyeHeight;
      ai->damaged = true;
    }
  }

  if (hitPoints - damage <= 0) {
    hitPoints = 0;
  } else {
    // A knife in the back, by the player.
    const HeldWeapon* weapon = ai && isPlayer && !isExplosion ? ai->PlayerWeapon() : nullptr;
    if (ai && ai->playerIsBehind && weapon && (weapon->meleeSwingDelay > 0 || weapon->meleeActive)) {
      hitPoints -= kBackstab * damage;
      if (sloMoBackstab)
        if (FPSPlayer* vitals = PlayerVitals(ai)) vitals->ActivateBulletTime(sloMoBackstabTime);
    } else {
      hitPoints -= damage;
    }
    if (hitPoints < 0) hitPoints = 0;
  }
  attackerPos2 = attackerPos;
  attackDir2 = attackDir;
  explosionCheck = isExplosion;
  if (ai) ai->attackedTime = static_cast<float>(world().time().time);
  // A survived hit flinches the body (figures whose animator has the move).
  engine::Animator* anim = ai ? ai->AnimatorComponent.get() : nullptr;
  if (hitPoints > 0 && anim && anim->HasParameter("Hit")) anim->SetTrigger("Hit");
  return hitPoints <= 0;
}

// The "left" value is read from hitPoints as it stands, so call this after Hurt.
void CharacterDamage::TraceHit(std::string_view part, float amount, float multiplier, bool headShot) const {
  if (!engine::trace::On()) return;
  engine::trace::Emit(kinds::NpcDamaged, {{"object", gameObject().Path()},
                                          {"part", part},
                                          {"amount", amount},
                                          {"multiplier", multiplier},
                                          {"head_shot", headShot},
                                          {"left", hitPoints}});
}

void CharacterDamage::Kill(bool isPlayer, bool isExplosion, engine::Transform* attacker, engine::Rigidbody* hitBody,
                           float bodyForce) {
  if (dying_) return;
  // Set before the listeners run, so a listener that leads back into Kill returns at once.
  dying_ = true;
  const bool ragdoll = bodies.size() > 1;
  if (ragdoll && ragdollActive) return;
  if (engine::trace::On())
    engine::trace::Emit(kinds::NpcDied, {{"object", gameObject().Path()},
                                         {"cause", Cause(isPlayer, isExplosion, attacker)},
                                         {"body", ragdoll ? "ragdoll" : deadReplacement ? "replacement" : "none"}});
  // Raised while the NPC is still registered and its object still exists; both may change further
  // down.
  onDie.Invoke();
  AI* ai = AIComponent.get();
  if (ai)
    if (engine::AudioSource* voice = ai->vocalFx.get()) voice->Stop();
  if (isPlayer && engine::Random::Value() <= sloMoDeathChance)
    if (FPSPlayer* vitals = PlayerVitals(ai)) vitals->ActivateBulletTime(sloMoDeathTime);
  if (ragdoll)
    RagDollDie(hitBody, bodyForce);
  else
    Die();
}

void CharacterDamage::PlayDieSound() {
  if (dieSound) PlayClipAt(dieSound, transform().position(), 1, 1, 1, 1, 500);
}

// The registry is told for any NPC that has one, the spawner only for an NPC marked as spawned.
void CharacterDamage::LeaveRegistry() {
  AI* ai = AIComponent.get();
  if (!ai) return;
  if (NPCRegistry* r = ai->NPCRegistryComponent.get()) r->UnregisterNPC(ai);
  if (NPCSpawner* s = ai->NPCSpawnerComponent.get(); s && ai->spawned) s->UnregisterSpawnedNPC(ai);
}

void CharacterDamage::StopBehaviour() {
  AI* ai = AIComponent.get();
  if (!ai) return;
  ai->StopAllRoutines();
  if (engine::NavMeshAgent* a = ai->agent.get()) a->Stop();
}

void CharacterDamage::HandOverBody(RemoveBody* remover) {
  if (!remover) return;
  if (removeBody) {
    // The stay time is set before the component is switched on, so it never starts with an old
    // value.
    remover->bodyStayTime = bodyStayTime;
    remover->SetEnabled(true);
  } else {
    remover->SetEnabled(false);
  }
}

// Shuts the living NPC down but leaves the bones to Update, which reacts to ragdollActive.
void CharacterDamage::RagDollDie(engine::Rigidbody* hitBody, float) {
  PlayDieSound();
  LeaveRegistry();
  AI* ai = AIComponent.get();
  if (ai)
    if (engine::Animator* anim = ai->AnimatorComponent.get()) anim->SetEnabled(false);
  ragdollActive = true;
  if (NPCAttack* weapon = ai ? ai->NPCAttackComponent.get() : nullptr) {
    // Hidden here so that a shot in progress at the moment of death leaves no flash showing on the
    // body.
    if (engine::MeshRenderer* flash = weapon->muzzleFlash.get()) flash->SetEnabled(false);
    weapon->SetEnabled(false);
  }
  StopBehaviour();
  if (ai) {
    if (engine::NavMeshAgent* a = ai->agent.get()) a->SetEnabled(false);
    // This also makes acceptsDamage false, and other NPCs drop this one as a target in
    // CanSeeTarget.
    ai->SetEnabled(false);
  }
  StartRoutine("PushRagdoll", PushRagdoll(hitBody));
  HandOverBody(RemoveBodyComponent.get());
}

// Null when the shot has no direction or no body is left, and then PushRagdoll pushes nothing.
engine::Rigidbody* CharacterDamage::BoneNearestShot() const {
  const float len = glm::length(attackDir2);
  if (len <= 0) return nullptr;
  const engine::Vector3 dir = attackDir2 / len;
  engine::Rigidbody* best = nullptr;
  float bestDistance = 0;
  for (const auto& ref : bodies) {
    engine::Rigidbody* b = ref.get();
    if (!b) continue;
    const engine::Vector3 off = b->transform().position() - attackerPos2;
    // Taking away the part of the offset along the shot leaves the distance to its line. For a
    // shot along x from the origin, a bone at (5, 1, 0) is 1 away and one at (3, 0, 2) is 2 away,
    // so the first wins although it is farther off.
    const float d = glm::length(off - dir * glm::dot(off, dir));
    if (!best || d < bestDistance) {
      best = b;
      bestDistance = d;
    }
  }
  return best;
}

engine::Routine CharacterDamage::PushRagdoll(engine::Ref<engine::Rigidbody> hitBody) {
  // Leaves time for Update to release the bones, as an impulse does not move a kinematic body.
  co_await engine::Wait(0.02f);
  if (!explosionCheck) {
    engine::Rigidbody* b = hitBody.get();
    // A shot that killed through the standing capsule pushes the bone it
    // passed closest to.
    if (!b) b = BoneNearestShot();
    if (b) b->AddForce(attackDir2 * attackForce, engine::ForceMode::Impulse);
    co_return;
  }
  // Placing the blast 2.5 units lower tilts the push upward: from 3 units away on level ground it
  // points about 40 degrees up. Each bone then draws its own strength, so the limbs fly apart
  // unevenly.
  const engine::Vector3 from = attackerPos2 - engine::kUp * 2.5f;
  const engine::Vector3 dir = glm::normalize(transform().position() - from);
  for (auto& ref : bodies)
    if (engine::Rigidbody* b = ref.get()) b->AddForce(dir * engine::Random::Range(2.5f, 4.5f), engine::ForceMode::Impulse);
}

void CopyTransformsRecurse(const engine::Transform& src, engine::Transform& dst) {
  // The parent is placed before its children, since moving it afterwards would carry them out of
  // their copied pose.
  dst.SetPosition(src.position());
  dst.SetRotation(src.rotation());
  for (size_t i = 0; i < dst.childCount(); ++i) {
    engine::Transform* child = dst.GetChild(i);
    for (size_t j = 0; j < src.childCount(); ++j) {
      const engine::Transform* match = src.GetChild(j);
      // The first source child of that name is used. A child without a match keeps its place
      // relative to its parent.
      if (match->gameObject().name == child->gameObject().name) {
        CopyTransformsRecurse(*match, *child);
        break;
      }
    }
  }
}

void CharacterDamage::Die() {
  PlayDieSound();
  if (auto* marker = GetComponent<engine::MinimapMarker>()) marker->Remove();
  LeaveRegistry();
  StopBehaviour();
  if (!deadReplacement) return;  // stays where it is, inert
  FreeArrows(gameObject());

  const engine::Vector3 at = transform().position();
  const engine::Quaternion rot = transform().rotation();
  // The body lies where the NPC was in the hierarchy too (a wave group counts
  // the bodies under it); not under a parent that goes with the NPC.
  engine::Transform* home = transform().parent();
  if (notParent && home) home = home->parent();
  engine::GameObject* body = engine::InstantiatePrefab(world(), *deadReplacement, home, &at, &rot);
  if (body) {
    dead = &body->transform();
    RemoveBody* remover = body->GetComponent<RemoveBody>();
    RemoveBodyComponent = remover;
    CopyTransformsRecurse(transform(), body->transform());
    IgnorePlayer(*body, PlayerCapsule(AIComponent.get()));
    PushDeadBody(*body);
    HandOverBody(remover);
  }
  engine::Transform* parent = transform().parent();
  world().Destroy(notParent && parent ? &parent->gameObject() : &gameObject());
}

void CharacterDamage::PushDeadBody(engine::GameObject& body) {
  // The pose was written to the transforms just now; without this the cast below could test the
  // bodies at their earlier positions.
  engine::Physics::SyncTransforms();
  std::vector<engine::Rigidbody*> parts;
  body.GetComponentsInChildren(parts, true);
  engine::RaycastHit hit;
  // Repeats the shot as a thick ray against the new body. A hit on some other body is rejected by
  // the IsChildOf test and leads to the fallback below.
  if (glm::length(attackDir2) > 0 &&
      engine::Physics::SphereCast(attackerPos2, 0.2f, attackDir2, hit, 750, raymask) && hit.rigidbody &&
      attackDir2.x != 0 && hit.rigidbody->transform().IsChildOf(body.transform())) {
    hit.rigidbody->AddForce(attackDir2 * 10.0f, engine::ForceMode::Impulse);
    return;
  }
  const engine::Vector3 self = transform().position();
  // The fallback: a blast pushes each part away and upward with its own strength, any other hit
  // pushes only the part named "Chest".
  for (engine::Rigidbody* b : parts) {
    if (explosionCheck) {
      const engine::Vector3 dir = glm::normalize(self - (attackerPos2 - engine::kUp * 2.5f));
      b->AddForce(dir * engine::Random::Range(4.5f, 7.5f), engine::ForceMode::Impulse);
    } else if (b->gameObject().name == "Chest") {
      const engine::Vector3 d = self - attackerPos2;
      // An attacker at the NPC's own position gives no direction, so no push is made.
      if (glm::length(d) > 0) b->AddForce(glm::normalize(d) * 10.0f, engine::ForceMode::Impulse);
    }
  }
}

}  // namespace game
