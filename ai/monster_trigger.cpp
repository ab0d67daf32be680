#include "ai/monster_trigger.h"

#include "ai/trace_kinds.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {

void MonsterTrigger::Reflect(engine::TypeBuilder<MonsterTrigger>& t) { ZORN_FIELD(t, npcsToTrigger); }

void MonsterTrigger::Start() {
  for (const engine::Ref<engine::GameObject>& o : npcsToTrigger) engine::SetActive(o, false);
}

void MonsterTrigger::OnTriggerEnter(engine::Collider& other) {
  // The removal waits for the frame's end: a second entry in the same step
  // must not let the NPCs out twice.
  if (fired_ || !other.gameObject().CompareTag("Player")) return;
  fired_ = true;
  for (const engine::Ref<engine::GameObject>& o : npcsToTrigger) engine::SetActive(o, true);
  if (engine::trace::On())
    engine::trace::Emit(kinds::NpcRevealed, {{"object", gameObject().Path()},
                                              {"by", "trigger"},
                                              {"count", static_cast<int>(npcsToTrigger.size())}});
  world().Destroy(&gameObject());
}

}  // namespace game
