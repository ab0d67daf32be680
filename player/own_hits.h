#pragma once
// The hits the player's body deals itself: a hard landing (`HitKind::Fall`)
// and water in the lungs (`HitKind::Hazard`). They reach the player as every
// other hit does, through the game's hit delivery, with no attacker: the
// trace names them "fall" and "drowning".
#include "framework/damage.h"

namespace game {

class FPSPlayer;

// Deals `damage` of kind `how` to `player`'s own body; whether it took it.
bool HurtOwnBody(FPSPlayer& player, float damage, HitKind how);

}  // namespace game
