#include "ai/ai_types.h"

#include "ai/ai.h"
#include "ai/character_damage.h"
#include "ai/location_damage.h"
#include "ai/npc_attack.h"
#include "ai/remove_body.h"
#include "ai/npc_registry.h"
#include "ai/waypoint_group.h"
#include "engine/core/type_registry.h"

namespace game {
// Component types of ai/.
void RegisterAiTypes() {
  engine::TypeOf<NPCRegistry>();
  engine::TypeOf<AI>();
  engine::TypeOf<WaypointGroup>();
  engine::TypeOf<NPCAttack>();
  engine::TypeOf<CharacterDamage>();
  engine::TypeOf<LocationDamage>();
  engine::TypeOf<RemoveBody>();
}
}  // namespace game
