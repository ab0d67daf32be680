#include "world/world_types.h"

#include "engine/core/type_registry.h"
#include "world/apple_fall.h"
#include "world/breakable_object.h"
#include "world/edge_climb_trigger.h"
#include "world/edge_climb_trigger_activate.h"
#include "world/explosive_object.h"
#include "world/ladder.h"
#include "world/mine_explosion.h"

namespace game {
// Component types of world/.
void RegisterWorldTypes() {
  engine::TypeOf<Ladder>();
  engine::TypeOf<EdgeClimbTrigger>();
  engine::TypeOf<EdgeClimbTriggerActivate>();
  engine::TypeOf<ExplosiveObject>();
  engine::TypeOf<MineExplosion>();
  engine::TypeOf<BreakableObject>();
  engine::TypeOf<AppleFall>();
}
}  // namespace game
