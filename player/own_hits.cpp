#include "player/own_hits.h"

#include "engine/core/game_object.h"
#include "player/fps_player.h"

namespace game {

namespace {
// Whatever layer the body is on just now (a vest takes it off the player's).
constexpr LayerRule kOwnBodyLayers[] = {
    {kAnyOtherLayer, Each({DamageRole::Player})},
};
}  // namespace

bool HurtOwnBody(FPSPlayer& player, float damage, HitKind how) {
  DamageHit hit;
  hit.damage = damage;
  hit.how = how;
  hit.point = player.transform().position();
  hit.attackerPos = hit.point;
  return DeliverHit(hit, player.gameObject(), {kOwnBodyLayers, false}).taken > 0;
}

}  // namespace game
