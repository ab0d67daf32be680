/*
 * Calls engine::TypeOf once for each component class of weapons/ and drops the results, so the
 * calls matter only for what they do inside the type registry. Nothing here creates a component.
 */
#include "weapons/weapons_types.h"

#include "engine/core/type_registry.h"
#include "weapons/arrow_object.h"
#include "weapons/fade_out_decals.h"
#include "weapons/grenade_object.h"
#include "weapons/gun_sway.h"
#include "weapons/ironsights.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/play_clip_at.h"
#include "weapons/range_target.h"
#include "weapons/player_weapons.h"
#include "weapons/shell_ejection.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_effects.h"
#include "weapons/weapon_pivot.h"

namespace game {
// Component types of weapons/.
void RegisterWeaponsTypes() {
  // A component class added to this list needs its header included above as well, since the
  // template argument must name a declared type.
  engine::TypeOf<WeaponBehavior>();
  engine::TypeOf<RangeTarget>();
  engine::TypeOf<KivObjectPool>();
  engine::TypeOf<TempAudioTimer>();
  engine::TypeOf<WeaponEffects>();
  engine::TypeOf<FadeOutDecals>();
  engine::TypeOf<ArrowObject>();
  engine::TypeOf<GrenadeObject>();
  engine::TypeOf<PlayerWeapons>();
  engine::TypeOf<ShellEjection>();
  engine::TypeOf<Ironsights>();
  engine::TypeOf<GunSway>();
  engine::TypeOf<WeaponPivot>();
}
}  // namespace game
