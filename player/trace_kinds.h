#pragma once
// The trace kinds of the player character (fields in the README's trace
// section).
#include "engine/core/trace.h"

namespace game::kinds {

inline constexpr engine::trace::Kind Landed{"landed"};      // the body landed: fall (m), damage
inline constexpr engine::trace::Kind Stance{"stance"};      // posture changed: stance (stand, crouch, prone)
inline constexpr engine::trace::Kind Sprint{"sprint"};      // sprint started or stopped: active, stamina
inline constexpr engine::trace::Kind Footstep{"footstep"};  // a footstep sounded: surface, terrain layer
inline constexpr engine::trace::Kind Climb{"climb"};        // on or off a ladder or ledge: active, ladder, edge

inline constexpr engine::trace::Kind PlayerDamage{"player_damage"};  // a hit: amount, source, blocked, left
inline constexpr engine::trace::Kind PlayerHeal{"player_heal"};      // healed: amount, left
inline constexpr engine::trace::Kind PlayerDeath{"player_death"};    // died: drowned, left
inline constexpr engine::trace::Kind PlayerPain{"player_pain"};      // pain sound chosen: clip, damage
inline constexpr engine::trace::Kind PlayerUse{"player_use"};        // use tapped on a "Usable" object: object
inline constexpr engine::trace::Kind PlayerPickup{"player_pickup"};  // a pickup took the use: object, handlers
inline constexpr engine::trace::Kind CoursePose{"course_pose"};      // the course's pose report: x, y, z, yaw, pitch

inline constexpr engine::trace::Kind kPlayerAll[] = {Landed,     Stance,      Sprint,     Footstep,  Climb,
                                                     PlayerDamage, PlayerHeal, PlayerDeath, PlayerPain, PlayerUse,
                                                     PlayerPickup, CoursePose};

}  // namespace game::kinds
