#include "missions/enemy_work.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/kits/waypoint_mover.h"
#include "missions/trace_kinds.h"

namespace game {

void EnemyWork::Reflect(engine::TypeBuilder<EnemyWork>& t) {
  ZORN_FIELD(t, enemies);
  t.message("ActiveEnemy", &EnemyWork::ActiveEnemy);
}

void EnemyWork::ActiveEnemy() {
  engine::SetActive(enemies, true);
  if (auto* mover = GetComponent<engine::WaypointMover>()) mover->Stop();
  if (engine::trace::On()) {
    const engine::GameObject* group = enemies.get();
    engine::trace::Emit(kinds::EnemyReleased,
                        {{"object", gameObject().Path()}, {"group", group ? group->Path() : std::string()}});
  }
  gameObject().SetActive(false);
}

}  // namespace game
