#pragma once
// The trace kinds of the weapons (fields in the README's trace section).
#include <cstdio>
#include <string_view>

#include "engine/core/trace.h"
#include "engine/math/types.h"

namespace game::kinds {

inline constexpr engine::trace::Kind WeaponSelected{"weapon_selected"};  // a slot came into the hands: slot, name, reason
inline constexpr engine::trace::Kind WeaponDropped{"weapon_dropped"};    // a weapon left the inventory: slot, name, death
inline constexpr engine::trace::Kind PoolReuse{"pool_reuse"};            // a pooled object still in use was taken again
inline constexpr engine::trace::Kind Impact{"impact"};                   // a surface effect played: surface, effect, position
inline constexpr engine::trace::Kind Projectile{"projectile"};           // an arrow or grenade: event, object, position

// The aim pose or its field of view changed: sights (bool), fov (target), weapon.
inline constexpr engine::trace::Kind Aim{"aim"};

// Firing and the actions around it.
inline constexpr engine::trace::Kind WeaponShot{"weapon_shot"};        // a shot or swing: weapon, shot, just_fired, pellets, spread, hits, hit_list
inline constexpr engine::trace::Kind WeaponReload{"weapon_reload"};    // op (start, shell, end, cancel), loaded, ammo
inline constexpr engine::trace::Kind WeaponDryFire{"weapon_dry_fire"}; // the empty-weapon click
inline constexpr engine::trace::Kind WeaponMode{"weapon_mode"};        // the fire mode changed: mode, from
inline constexpr engine::trace::Kind WeaponMelee{"weapon_melee"};      // an off-hand melee attack started
inline constexpr engine::trace::Kind WeaponRelease{"weapon_release"};  // a charged weapon was let go: hold, hold_mult
inline constexpr engine::trace::Kind RangeHit{"range_hit"};            // a range target took a hit: target, part, damage, head_shot

inline constexpr engine::trace::Kind kWeaponsAll[] = {WeaponSelected, WeaponDropped,  PoolReuse,     Impact,
                                                      Projectile,     Aim,            WeaponShot,    WeaponReload,
                                                      WeaponDryFire,  WeaponMode,     WeaponMelee,   WeaponRelease,
                                                      RangeHit};

// A position as trace text, "x y z" with two decimals, formatted into the
// caller's stack (nothing allocated).
struct TracePosition {
  char text[64];
  explicit TracePosition(const engine::Vector3& p) {
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", double(p.x) + 0.0, double(p.y) + 0.0, double(p.z) + 0.0);
  }
  std::string_view view() const { return text; }
};

// A `projectile` line: what happened (spawned, stuck, fell, exploded) to which
// projectile (arrow, grenade), its object and where.
inline void TraceProjectile(std::string_view event, std::string_view projectile, std::string_view object,
                            const engine::Vector3& at) {
  if (!engine::trace::On()) return;
  const TracePosition pos(at);
  engine::trace::Emit(Projectile,
                      {{"event", event}, {"projectile", projectile}, {"object", object}, {"position", pos.view()}});
}

}  // namespace game::kinds
