#include "missions/heli_work.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/kits/waypoint_mover.h"
#include "framework/game_manager.h"
#include "missions/trace_kinds.h"

namespace game {

void HeliWork::Reflect(engine::TypeBuilder<HeliWork>& t) {
  t.message("Door", &HeliWork::Door).message("Rope", &HeliWork::Rope).message("stop", &HeliWork::stop);
}

void HeliWork::Door() {
  if (auto* a = GetComponent<engine::Animator>()) a->SetBool("Door", true);
  Report("door");
}

void HeliWork::Rope() {
  if (engine::WaypointMover* m = mover()) m->Pause(0);
  if (engine::GameObject* rope = Child(0))
    if (auto* a = rope->GetComponent<engine::Animator>()) a->SetBool("Rope", true);
  Report("rope");
  ShowChild(2);
  StartRoutine("ShowChild", ShowChildAfter(2, 3));
  StartRoutine("ShowChild", ShowChildAfter(4, 4));
  if (GameManager::Instance().CurrentLevel > 6) StartRoutine("ShowChild", ShowChildAfter(6, 5));
  StartRoutine("FlyOn", FlyOnAfter(8));
}

engine::Routine HeliWork::ShowChildAfter(float seconds, int child) {
  co_await engine::Wait(seconds);
  ShowChild(child);
}

engine::Routine HeliWork::FlyOnAfter(float seconds) {
  co_await engine::Wait(seconds);
  if (engine::GameObject* rope = Child(0)) rope->SetActive(false);
  if (engine::WaypointMover* m = mover()) m->Resume();
  Report("resumed");
}

void HeliWork::stop() {
  if (engine::WaypointMover* m = mover()) m->Resume();
  Report("gone");
  gameObject().SetActive(false);
}

void HeliWork::ShowChild(int index) {
  engine::GameObject* child = Child(index);
  if (!child) return;
  child->SetActive(true);
  Report("shown", index);
}

engine::GameObject* HeliWork::Child(int index) const {
  engine::Transform* c = transform().GetChild(static_cast<size_t>(index));
  return c ? &c->gameObject() : nullptr;
}

engine::WaypointMover* HeliWork::mover() const { return GetComponent<engine::WaypointMover>(); }

void HeliWork::Report(const char* op, int child) {
  if (!engine::trace::On()) return;
  if (child >= 0)
    engine::trace::Emit(kinds::Heli, {{"object", gameObject().Path()}, {"op", op}, {"child", child}});
  else
    engine::trace::Emit(kinds::Heli, {{"object", gameObject().Path()}, {"op", op}});
}

}  // namespace game
