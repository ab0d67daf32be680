/*
 * Makes the component types of this directory known to the engine by asking TypeOf for each of
 * them once.
 */
#include "ai/ai_types.h"

#include "ai/ai.h"
#include "ai/character_damage.h"
#include "ai/game_type_groups.h"
#include "ai/location_damage.h"
#include "ai/monster_item_trap.h"
#include "ai/monster_trigger.h"
#include "ai/move_trigger.h"
#include "ai/npc_attack.h"
#include "ai/npc_registry.h"
#include "ai/npc_spawner.h"
#include "ai/remove_body.h"
#include "ai/warmup_text.h"
#include "ai/wave_manager.h"
#include "ai/wave_text.h"
#include "ai/waypoint_group.h"
#include "engine/core/type_registry.h"

namespace game {
// Component types of ai/.
void RegisterAiTypes() {
  // The results are dropped because the call itself does the registering. A new component type
  // needs its own line here before scene files can name it.
  engine::TypeOf<NPCRegistry>();
  engine::TypeOf<AI>();
  engine::TypeOf<WaypointGroup>();
  engine::TypeOf<NPCAttack>();
  engine::TypeOf<CharacterDamage>();
  engine::TypeOf<LocationDamage>();
  engine::TypeOf<RemoveBody>();
  engine::TypeOf<NPCSpawner>();
  engine::TypeOf<WaveManager>();
  engine::TypeOf<WaveText>();
  engine::TypeOf<WarmupText>();
  engine::TypeOf<MonsterTrigger>();
  engine::TypeOf<MonsterItemTrap>();
  engine::TypeOf<MoveTrigger>();
  engine::TypeOf<GameTypeGroups>();
}
}  // namespace game
