#include "ai/ai_types.h"

#include "ai/ai.h"
#include "ai/npc_registry.h"
#include "ai/waypoint_group.h"
#include "engine/core/type_registry.h"

namespace game {
// Component types of ai/.
void RegisterAiTypes() {
  engine::TypeOf<NPCRegistry>();
  engine::TypeOf<AI>();
  engine::TypeOf<WaypointGroup>();
}
}  // namespace game
