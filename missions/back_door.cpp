#include "missions/back_door.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "missions/trace_kinds.h"

namespace game {

void BackDoor::Reflect(engine::TypeBuilder<BackDoor>&) {}

void BackDoor::Start() { StartRoutine("OpenLater", OpenLater()); }

engine::Routine BackDoor::OpenLater() {
  co_await engine::Wait(7);
  if (auto* a = GetComponent<engine::Animator>()) a->SetEnabled(true);
  if (engine::trace::On()) engine::trace::Emit(kinds::BackDoorOpened, {{"object", gameObject().Path()}});
}

}  // namespace game
