/*
 * Start switches every NPC group off and then one on, with the saved game type as the index into
 * NpcGroups.
 */
#include "ai/game_type_groups.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/services/prefs.h"

namespace game {

void GameTypeGroups::Reflect(engine::TypeBuilder<GameTypeGroups>& t) { ZORN_FIELD(t, NpcGroups); }

void GameTypeGroups::Start() {
  // Checked before anything is switched, so an incomplete list leaves the groups as they were.
  if (NpcGroups.size() < 3 || !NpcGroups[0] || !NpcGroups[1] || !NpcGroups[2]) return;
  for (const engine::Ref<engine::GameObject>& g : NpcGroups) engine::SetActive(g, false);
  // An unknown game type leaves every group off.
  const int type = engine::Prefs::GetInt("Game Type", 0);
  if (type >= 0 && type < static_cast<int>(NpcGroups.size())) engine::SetActive(NpcGroups[type], true);
}

}  // namespace game
