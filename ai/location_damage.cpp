#include "ai/location_damage.h"

#include <glm/geometric.hpp>

#include "ai/ai.h"
#include "ai/character_damage.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/random.h"
#include "framework/game_manager.h"
#include "player/fps_player.h"
#include "weapons/play_clip_at.h"

namespace game {

namespace {
constexpr float kHeadShotRange = 15;
}

void LocationDamage::Reflect(engine::TypeBuilder<LocationDamage>& t) {
  ZORN_FIELD(t, AIComponent);
  ZORN_FIELD(t, damageMultiplier);
  ZORN_FIELD(t, damageForce);
  ZORN_FIELD(t, headShot);
  ZORN_FIELD(t, sloMoKillChance);
  ZORN_FIELD(t, sloMoTime);
}

void LocationDamage::OnEnable() {
  myTransform = &transform();
  // Allows one head shot to be scored for each time the part is enabled.
  headShotState = false;
  body_ = GetComponent<engine::Rigidbody>();
}

bool LocationDamage::acceptsDamage() const {
  const AI* ai = AIComponent.get();
  return ai && ai->enabled();
}

void LocationDamage::ReceiveDamage(const DamageHit& hit) {
  ApplyDamage(hit.damage, hit.attackDir, hit.attackerPos, hit.attacker.get(), hit.isPlayer, hit.isExplosion());
}

void LocationDamage::ApplyDamage(float damage, const engine::Vector3& attackDir, const engine::Vector3& attackerPos,
                                 engine::Transform* attacker, bool isPlayer, bool isExplosion) {
  AI* ai = AIComponent.get();
  CharacterDamage* owner = ai ? ai->CharacterDamageComponent.get() : nullptr;
  if (!owner) {
    engine::Log::Error(
        "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script component, "
        "please set reference in inspector.");
    return;
  }
  if (owner->hitPoints <= 0) return;
  const float multiplier = isPlayer ? damageMultiplier : 1.0f;
  const float before = owner->hitPoints;
  const bool killed = owner->Hurt(damage * multiplier, attackDir, attackerPos, attacker, isPlayer, isExplosion);
  const bool head = isPlayer && headShot && !headShotState && owner->hitPoints <= 0 &&
                    glm::distance(transform().position(), attackerPos) < kHeadShotRange && !isExplosion;
  owner->TraceHit(gameObject().name, before - owner->hitPoints, multiplier, head);
  // The owner dies (and tells its listeners) before the head shot counts.
  engine::Ref<engine::GameObject> player = ai->playerObj;
  if (killed) owner->Kill(isPlayer, isExplosion, attacker, body_.get(), damageForce);
  if (!head) return;
  GameManager::Instance().HeadshotCount += 1;
  PlayHeadShot();
  if (engine::Random::Value() <= sloMoKillChance)
    if (engine::GameObject* p = player.get())
      if (FPSPlayer* vitals = p->GetComponent<FPSPlayer>()) vitals->ActivateBulletTime(sloMoTime);
  headShotState = true;
}

void LocationDamage::PlayHeadShot() { PlayClipAt(headShot, transform().position(), 0.6f, 0, 1, 1, 500); }

}  // namespace game
