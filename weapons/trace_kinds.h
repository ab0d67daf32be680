#pragma once
// The trace kinds of the weapons (fields in the README's trace section).
#include "engine/core/trace.h"

namespace game::kinds {

// The aim pose or its field of view changed: sights (bool), fov (target), weapon.
inline constexpr engine::trace::Kind Aim{"aim"};

// Firing and the actions around it (fields in the README).
inline constexpr engine::trace::Kind WeaponShot{"weapon_shot"};        // a shot or swing: weapon, shot, just_fired, pellets, spread, hits, hit_list
inline constexpr engine::trace::Kind WeaponReload{"weapon_reload"};    // op (start, shell, end, cancel), loaded, ammo
inline constexpr engine::trace::Kind WeaponDryFire{"weapon_dry_fire"}; // the empty-weapon click
inline constexpr engine::trace::Kind WeaponMode{"weapon_mode"};        // the fire mode changed: mode, from
inline constexpr engine::trace::Kind WeaponMelee{"weapon_melee"};      // an off-hand melee attack started
inline constexpr engine::trace::Kind WeaponRelease{"weapon_release"};  // a charged weapon was let go: hold, hold_mult
inline constexpr engine::trace::Kind RangeHit{"range_hit"};            // a range target took a hit: target, part, damage, head_shot

inline constexpr engine::trace::Kind kWeaponsAll[] = {Aim,          WeaponShot, WeaponReload,  WeaponDryFire,
                                                      WeaponMode,   WeaponMelee, WeaponRelease, RangeHit};

}  // namespace game::kinds
