#include "missions/mission_trigger.h"

#include "ai/character_damage.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "framework/game_manager.h"
#include "framework/level_controller.h"
#include "missions/trace_kinds.h"
#include "world/breakable_object.h"
#include "world/explosive_object.h"
#include "world/mine_explosion.h"

namespace game {

void MissionTrigger::Reflect(engine::TypeBuilder<MissionTrigger>& t) {
  ZORN_FIELD(t, enterTag);
  ZORN_FIELD(t, enterObject);
  ZORN_FIELD(t, onUse);
  ZORN_FIELD(t, watch);
  ZORN_FIELD(t, atStart);
  ZORN_FIELD(t, completesObjective);
  ZORN_FIELD(t, once);
  ZORN_FIELD(t, onFire);
  t.message("Fire", &MissionTrigger::Fire).message("ActivateObject", &MissionTrigger::ActivateObject);
}

void MissionTrigger::Start() {
  watching_ = static_cast<bool>(watch);
  if (atStart) FireBy("start");
}

void MissionTrigger::Update() {
  if (watching_ && WatchedGone()) {
    watching_ = false;
    FireBy("watch");
  }
}

bool MissionTrigger::WatchedGone() {
  const engine::GameObject* w = watch.get();
  if (!w) return true;  // destroyed
  const CharacterDamage* life = w->GetComponent<CharacterDamage>();
  if (life && life->hitPoints <= 0) return true;  // killed
  const BreakableObject* crate = w->GetComponent<BreakableObject>();
  if (crate && crate->broken) return true;  // broken (it may stay, hidden)
  const ExplosiveObject* charge = w->GetComponent<ExplosiveObject>();
  if (charge && charge->detonated) return true;
  const MineExplosion* mine = w->GetComponent<MineExplosion>();
  if (mine && mine->detonated) return true;
  // Switched off counts once it has been seen on: an object hidden until
  // later (NPCs let out by a trap) is not yet gone.
  if (w->activeInHierarchy()) watchedSeen_ = true;
  return watchedSeen_ && !w->activeInHierarchy();
}

bool MissionTrigger::Admits(const engine::GameObject& entering) const {
  if (const engine::GameObject* wanted = enterObject.get()) {
    for (const engine::Transform* t = &entering.transform(); t; t = t->parent())
      if (&t->gameObject() == wanted) return true;
    return false;
  }
  return !enterTag.empty() && entering.CompareTag(enterTag);
}

void MissionTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!Admits(other.gameObject())) return;
  FireBy(enterObject ? "object" : enterTag == "Player" ? "player" : "tag");
}

void MissionTrigger::ActivateObject() {
  if (onUse) FireBy("use");
}

void MissionTrigger::Fire() { FireBy("fire"); }

bool MissionTrigger::Armed() const {
  if (once && fired_ > 0) return false;
  if (!completesObjective) return true;
  const LevelController* level = GameManager::LevelControllerOrNull();
  // A finish point counts only while its objective is the one to be done.
  return !level || !level->IsFinishPoint(gameObject()) || level->CurrentFinishPoint() == &gameObject();
}

void MissionTrigger::FireBy(const char* by) {
  if (!Armed()) return;
  ++fired_;
  if (engine::trace::On())
    engine::trace::Emit(kinds::MissionTrigger,
                        {{"object", gameObject().Path()}, {"by", by}, {"completes", completesObjective}});
  onFire.Invoke();
  if (completesObjective) GameManager::Instance().TaskComplete({&gameObject(), {}});
}

}  // namespace game
