#pragma once
// The trace kinds of the world objects (fields in the README's trace section).
#include "engine/core/trace.h"

namespace game::kinds {

// A pickup was used or touched: object, item (its kind), outcome (taken, full, stays),
// weapon, amount, ammo (the weapon's after; -1 without a weapon).
inline constexpr engine::trace::Kind Pickup{"pickup"};
// A weapon spawn point placed a new copy: spawner, copy.
inline constexpr engine::trace::Kind WeaponSpawned{"weapon_spawn"};
// A lift or platform turned: object, direction (+1/-1), position ("x y z").
inline constexpr engine::trace::Kind Mover{"mover"};
// A lift's crush volume killed the player: object (the volume), damage.
inline constexpr engine::trace::Kind Crush{"crush"};
// The player and a water volume: object (the volume), state (enter, swim,
// dive, surface, leave, splash, ripple, trail), position ("x y z").
inline constexpr engine::trace::Kind Water{"water"};
// A water volume's underwater effects went on or off: object, on.
inline constexpr engine::trace::Kind Underwater{"underwater"};
// A bush or fence rustled: object, clip.
inline constexpr engine::trace::Kind Rustle{"rustle"};
// The world was shifted back toward the origin: dx, dz (the shift taken off).
inline constexpr engine::trace::Kind Recenter{"recenter"};

// Explosives, mines, breakables and falling objects.
inline constexpr engine::trace::Kind Explosion{"explosion"};   // object, position, cause, pooled
inline constexpr engine::trace::Kind BlastHit{"blast_hit"};    // object, target, layer, distance, damage
inline constexpr engine::trace::Kind Mine{"mine"};             // object, op
inline constexpr engine::trace::Kind Broken{"broken"};         // object, particles
inline constexpr engine::trace::Kind FallStart{"fall_start"};  // object
inline constexpr engine::trace::Kind Cleanup{"cleanup"};       // object, op (removed, recycled)

inline constexpr engine::trace::Kind kWorldAll[] = {Pickup,    WeaponSpawned, Mover,     Crush,   Water,
                                                    Underwater, Rustle,       Recenter,  Explosion, BlastHit,
                                                    Mine,      Broken,        FallStart, Cleanup};

}  // namespace game::kinds
