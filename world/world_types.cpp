/*
 * Passes the component classes of world/ that scenes can hold to engine::TypeOf, dropping the
 * results.
 */
#include "world/world_types.h"

#include "engine/core/type_registry.h"
#include "world/edge_climb_trigger.h"
#include "world/edge_climb_trigger_activate.h"
#include "world/ladder.h"

namespace game {
// Component types of world/.
void RegisterWorldTypes() {
  // ClimbingAid has no line, being only a base.
  engine::TypeOf<Ladder>();
  engine::TypeOf<EdgeClimbTrigger>();
  engine::TypeOf<EdgeClimbTriggerActivate>();
}
}  // namespace game
