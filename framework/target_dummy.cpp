/*
 * Routes both death messages into Kill, which updates the GameManager counters and deactivates the
 * object.
 */
#include "framework/target_dummy.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "framework/game_manager.h"

namespace game {

void TargetDummy::Reflect(engine::TypeBuilder<TargetDummy>& t) {
  t.message("Die", &TargetDummy::Die).message("DieByHeadshot", &TargetDummy::DieByHeadshot);
}

void TargetDummy::Die() { Kill(false); }
void TargetDummy::DieByHeadshot() { Kill(true); }

void TargetDummy::Kill(bool headshot) {
  // Die followed by DieByHeadshot adds one kill and no head shot: the first message decides.
  if (dead_) return;
  dead_ = true;
  GameManager& gm = GameManager::Instance();
  gm.EnemyCount += 1;
  if (headshot) gm.HeadshotCount += 1;
  gameObject().SetActive(false);
}

}  // namespace game
