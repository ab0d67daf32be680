#include "world/hazard_hits.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/layers.h"
#include "player/fps_player.h"

namespace game {

namespace {

constexpr LayerRule kHazardPlayerLayers[] = {
    {kAnyOtherLayer, Each({DamageRole::Player})},
};
constexpr LayerRule kHazardNpcLayers[] = {
    {layers::kNpc, First({DamageRole::NpcRoot})},
};

engine::GameObject& OwnerOf(const engine::Collider& other) {
  engine::Rigidbody* body = other.attachedRigidbody();
  return body ? body->gameObject() : other.gameObject();
}

}  // namespace

FPSPlayer* PlayerHitBy(const engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return nullptr;
  if (auto* p = other.gameObject().GetComponent<FPSPlayer>()) return p;
  return OwnerOf(other).GetComponent<FPSPlayer>();
}

bool HurtPlayer(const engine::Collider& other, float damage, HitKind how, const engine::Component& source) {
  FPSPlayer* p = PlayerHitBy(other);
  if (!p) return false;
  DamageHit hit;
  hit.damage = damage;
  hit.how = how;
  hit.point = p->transform().position();
  hit.attackerPos = source.transform().position();
  hit.attacker = &source.transform();
  // Volumes hurt whoever is in them, willing or not.
  return DeliverHit(hit, p->gameObject(), {kHazardPlayerLayers, false}).taken > 0;
}

bool HurtNpc(const engine::Collider& other, float damage, const engine::Component& source) {
  if (other.gameObject().layer() != layers::kNpc) return false;
  DamageHit hit;
  hit.damage = damage;
  hit.how = HitKind::Hazard;
  hit.point = other.transform().position();
  hit.attackerPos = source.transform().position();
  return DeliverHit(hit, other.gameObject(), {kHazardNpcLayers, false}).taken > 0;
}

}  // namespace game
