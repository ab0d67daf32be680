#pragma once
// The trace kinds of the world objects (fields in the README's trace section).
#include "engine/core/trace.h"

namespace game::kinds {

// A pickup was used or touched: object, item (its kind), outcome (taken, full, stays),
// weapon, amount, ammo (the weapon's after; -1 without a weapon).
inline constexpr engine::trace::Kind Pickup{"pickup"};
// A weapon spawn point placed a new copy: spawner, copy.
inline constexpr engine::trace::Kind WeaponSpawned{"weapon_spawn"};

inline constexpr engine::trace::Kind kWorldAll[] = {Pickup, WeaponSpawned};

}  // namespace game::kinds
