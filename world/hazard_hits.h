#pragma once
// How the hazard volumes and lifts hurt: one hit through the game's hit
// delivery, to the player's own body (a collider tagged "Player") or to an
// NPC's root (layer 13 with CharacterDamage). The volume itself is the
// source the player's damage line names; it never counts as an attacker
// that a raised block could turn away.
#include "framework/damage.h"

namespace engine {
class Collider;
class Component;
}  // namespace engine

namespace game {

class FPSPlayer;

// The FPSPlayer of a collider tagged "Player" (on its object or its body's), or none.
FPSPlayer* PlayerHitBy(const engine::Collider& other);
// Deals `damage` of kind `how` from `source` to the player behind `other`;
// whether a receiver took it.
bool HurtPlayer(const engine::Collider& other, float damage, HitKind how, const engine::Component& source);
// Deals `damage` to the NPC root on `other`'s own object (layer 13); whether
// there was one to take it.
bool HurtNpc(const engine::Collider& other, float damage, const engine::Component& source);

}  // namespace game
