#include "world/world_types.h"

#include "engine/core/type_registry.h"
#include "world/ammo_pickup.h"
#include "world/apple_fall.h"
#include "world/breakable_object.h"
#include "world/damage_zone.h"
#include "world/edge_climb_trigger.h"
#include "world/edge_climb_trigger_activate.h"
#include "world/elevator_crush_collider.h"
#include "world/explosive_object.h"
#include "world/fence_rustle.h"
#include "world/foliage_rustle.h"
#include "world/health_pickup.h"
#include "world/instant_death_collider.h"
#include "world/ladder.h"
#include "world/meter_pickup.h"
#include "world/mine_explosion.h"
#include "world/moving_elevator.h"
#include "world/moving_platform.h"
#include "world/water_zone.h"
#include "world/weapon_pickup.h"
#include "world/weapon_spawn.h"
#include "world/world_recenter.h"

namespace game {
// Component types of world/.
void RegisterWorldTypes() {
  engine::TypeOf<Ladder>();
  engine::TypeOf<EdgeClimbTrigger>();
  engine::TypeOf<EdgeClimbTriggerActivate>();
  engine::TypeOf<AmmoPickup>();
  engine::TypeOf<WeaponPickup>();
  engine::TypeOf<HealthPickup>();
  engine::TypeOf<FoodPickup>();
  engine::TypeOf<DrinkPickup>();
  engine::TypeOf<WeaponSpawn>();
  engine::TypeOf<DamageZone>();
  engine::TypeOf<InstantDeathCollider>();
  engine::TypeOf<ElevatorCrushCollider>();
  engine::TypeOf<MovingElevator>();
  engine::TypeOf<MovingPlatform>();
  engine::TypeOf<WaterZone>();
  engine::TypeOf<FoliageRustle>();
  engine::TypeOf<FenceRustle>();
  engine::TypeOf<WorldRecenter>();
  engine::TypeOf<ExplosiveObject>();
  engine::TypeOf<MineExplosion>();
  engine::TypeOf<BreakableObject>();
  engine::TypeOf<AppleFall>();
}
}  // namespace game
