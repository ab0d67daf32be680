/*
 * Switches the listed objects off at the start and on when the ActivateObject message arrives; it
 * keeps no state of its own, so a repeated message just sets the same state again.
 */
#include "ai/monster_item_trap.h"

#include "ai/trace_kinds.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

void MonsterItemTrap::Reflect(engine::TypeBuilder<MonsterItemTrap>& t) {
  ZORN_FIELD(t, npcsToTrigger);
  t.message("ActivateObject", &MonsterItemTrap::ActivateObject);
}

void MonsterItemTrap::Start() {
  for (const engine::Ref<engine::GameObject>& o : npcsToTrigger) engine::SetActive(o, false);
}

void MonsterItemTrap::ActivateObject() {
  for (const engine::Ref<engine::GameObject>& o : npcsToTrigger) engine::SetActive(o, true);
  // The count is the length of the list, not the number of objects that changed state.
  if (engine::trace::On())
    engine::trace::Emit(kinds::NpcRevealed, {{"object", gameObject().Path()},
                                              {"by", "use"},
                                              {"count", static_cast<int>(npcsToTrigger.size())}});
}

}  // namespace game
