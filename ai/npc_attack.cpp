#include "ai/npc_attack.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "ai/ai.h"
#include "ai/trace_kinds.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "framework/damage.h"
#include "framework/level_music.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "weapons/weapon_effects.h"

namespace game {

namespace {
constexpr float kNoAimErrorWithin = 2.5f;
constexpr float kShotLoudness = 0.8f;

// An NPC's shot or blow reaches every receiver it finds, willing or not: on
// level objects a falling object and then the first of a breakable, an
// explosive or a mine; an NPC's root and then its part; the player's body
// and its lean collider.
constexpr LayerRule kNpcHitLayers[] = {
    {layers::kLevelObjects, Each({DamageRole::FallingObject}),
     First({DamageRole::Breakable, DamageRole::Explosive, DamageRole::Mine})},
    {layers::kNpc, Each({DamageRole::NpcRoot, DamageRole::NpcPart})},
    {layers::kPlayer, Each({DamageRole::Player, DamageRole::LeanCollider})},
    {layers::kLeanCollider, Each({DamageRole::Player, DamageRole::LeanCollider})},
};
constexpr DeliveryRules kNpcHitRules{kNpcHitLayers, false};
}  // namespace

void NPCAttack::Reflect(engine::TypeBuilder<NPCAttack>& t) {
  ZORN_FIELD(t, inaccuracy);
  ZORN_FIELD(t, fireRate);
  ZORN_FIELD(t, burstShots);
  ZORN_FIELD(t, force);
  ZORN_FIELD(t, damage);
  ZORN_FIELD(t, isMeleeAttack);
  ZORN_FIELD(t, muzzleFlash);
  ZORN_FIELD(t, firesnd);
  ZORN_FIELD(t, fireFxRandPitch);
}

float NPCAttack::Now() const { return static_cast<float>(world().time().time); }

void NPCAttack::OnEnable() {
  myTransform = &transform();
  AIComponent = GetComponent<AI>();
  if (const AI* ai = AIComponent.get()) {
    playerObj = ai->playerObj;
    FPSWalker = ai->FPSWalker;
  }
  // The impact effects live on the player's weapon object.
  engine::GameObject* player = playerObj.get();
  const FPSPlayer* vitals = player ? player->GetComponent<FPSPlayer>() : nullptr;
  engine::GameObject* weapons = vitals ? vitals->weaponObj.get() : nullptr;
  WeaponEffectsComponent = weapons ? weapons->GetComponent<WeaponEffects>() : nullptr;
  if (!WeaponEffectsComponent) WeaponEffectsComponent = WeaponEffects::instance();
  aSource = GetComponent<engine::AudioSource>();
  // Puts the last shot two cycles back, so the weapon is ready at once even at time 0 and
  // LateUpdate sees no flash due.
  shootStartTime = -2 * fireRate;
  hits.reserve(32);  // no growth during play
}

// A reload in mid-burst only pauses it: shotsFired and doneShooting stay as they are, so Update
// carries on once reloading is cleared, if the target is still valid.
void NPCAttack::Fire() {
  if (reloading) {
    shooting = false;
    return;
  }
  const float now = Now();
  if (shooting) {
    // A call that finds the cycle over only clears the flag; the shot comes with the next call.
    // From Update there is no such delay, as it clears the flag before calling Fire.
    if (now > shootStartTime + fireRate) shooting = false;
    return;
  }
  FireOneShot();
  // Written after the shot, because FireOneShot enables the component and OnEnable sets this time
  // back.
  shootStartTime = now;
  shooting = true;
  doneShooting = false;
}

// For an NPC target, the AI must be enabled and target must still be that AI's own transform; a
// target left over from another AI ends the burst.
bool NPCAttack::TargetStillValid() const {
  const AI* ai = AIComponent.get();
  if (!ai || !ai->target) return false;
  const AI* targetAI = ai->TargetAIComponent.get();
  return ai->TargetIsPlayer() || (targetAI && targetAI->enabled() && ai->target.get() == &targetAI->transform());
}

void NPCAttack::Update() {
  if (Now() > shootStartTime + fireRate) shooting = false;
  // With burstShots 3, Fire makes shot one, later updates make two and three, and the update after
  // that resets the count. With 0 or 1, the first shot already meets the limit.
  if (doneShooting || shotsFired >= burstShots || !TargetStillValid()) {
    shotsFired = 0;
    doneShooting = true;
    return;
  }
  Fire();  // the burst goes on, one shot per fireRate
}

void NPCAttack::FireOneShot() {
  AI* ai = AIComponent.get();
  if (!ai) return;
  // The body takes the recoil (figures whose animator has the move).
  if (engine::Animator* anim = ai->AnimatorComponent.get(); anim && anim->HasParameter("Fire")) anim->SetTrigger("Fire");
  const engine::Vector3 self = transform().position();
  const engine::Vector3 p = ai->lastVisibleTargetPosition;
  if (glm::distance(p, self) <= kNoAimErrorWithin) {
    targetPos = p;
  } else {
    const engine::Vector3 error{engine::Random::Range(-inaccuracy, inaccuracy),
                                engine::Random::Range(-inaccuracy, inaccuracy),
                                engine::Random::Range(-inaccuracy, inaccuracy)};
    // The last seen point already stands the aim height above the target's
    // origin (a quarter of the player's capsule): raised by it once more, a
    // standing player was aimed at the top of his head.
    targetPos = p + error;
  }
  rayOrigin = self + engine::kUp * ai->eyeHeight;
  const float length = glm::distance(rayOrigin, targetPos);
  targetDir = length > 0 ? (targetPos - rayOrigin) / length : transform().forward();

  WeaponEffects* effects = WeaponEffectsComponent.get();
  if (effects && muzzleFlash)
    effects->BulletTracers(targetDir, muzzleFlash->transform().position(), -3, 0, false);

  const int count = engine::Physics::RaycastAll(rayOrigin, targetDir, hits, length, ai->searchMask);
  std::sort(hits.begin(), hits.begin() + count,
            [](const engine::RaycastHit& a, const engine::RaycastHit& b) { return a.distance < b.distance; });
  const engine::RaycastHit* hit = nullptr;
  for (int i = 0; i < count && !hit; ++i)
    if (hits[i].collider && !hits[i].collider->gameObject().transform().IsChildOf(transform())) hit = &hits[i];
  hitObject = hit != nullptr;
  if (ai->TargetIsPlayer()) {
    if (!music_) music_ = LevelMusic::Find(world());
    if (LevelMusic* music = music_.get()) music->NoteAttack();
  }
  damageAmt = 0;
  if (hit) HurtWhatWasHit(*hit);
  if (engine::trace::On()) {
    engine::trace::Emit(kinds::NpcShot, {{"object", gameObject().Path()},
                                         {"outcome", hit ? "hit" : "miss"},
                                         {"hit", hit ? hit->collider->gameObject().Path() : std::string()},
                                         {"damage", damageAmt}});
  }

  if (engine::AudioSource* source = aSource.get(); source && firesnd) {
    source->clip = firesnd;
    source->pitch = engine::Random::Range(fireFxRandPitch, 1.0f);
    if (source->volume > 0) source->PlayOneShot(firesnd, kShotLoudness / source->volume);
  }
  shotsFired += 1;
  mFlashState = true;
  SetEnabled(true);
}

void NPCAttack::HurtWhatWasHit(const engine::RaycastHit& hit) {
  if (engine::Rigidbody* body = hit.rigidbody)
    body->AddForceAtPosition(targetDir * (force / (world().time().fixedDeltaTime * 100)), hit.point);
  engine::GameObject& o = hit.collider->gameObject();
  if (o.layer() != layers::kLeanCollider && o.layer() != layers::kPlayer)
    if (WeaponEffects* effects = WeaponEffectsComponent.get())
      effects->ImpactEffects(hit.collider, hit.point, true, isMeleeAttack, hit.normal);
  damageAmt = engine::Random::Range(damage, 2 * damage);
  DamageHit d;
  d.damage = damageAmt;
  d.point = hit.point;
  d.attackerPos = transform().position();
  d.attacker = &transform();
  d.how = isMeleeAttack ? HitKind::Melee : HitKind::Shot;
  DeliverHit(d, o, kNpcHitRules);
}

void NPCAttack::LateUpdate() {
  engine::MeshRenderer* flash = muzzleFlash.get();
  if (!flash) return;
  const float t = Now() - shootStartTime;
  // mFlashState is true from the shot until the flash is lit, and false while it is lit or out. At
  // a fireRate of 0.097 the flash lasts about 0.032 seconds.
  if (t < 0.33f * fireRate && mFlashState) {
    flash->SetEnabled(true);
    mFlashState = false;
  } else if (t >= 0.33f * fireRate && !mFlashState) {
    flash->SetEnabled(false);
  }
}

}  // namespace game
