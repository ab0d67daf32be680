#include "missions/missions_types.h"

#include "engine/core/type_registry.h"
#include "missions/back_door.h"
#include "missions/col_check.h"
#include "missions/cut_scene.h"
#include "missions/heli_work.h"
#include "missions/parachute.h"
#include "missions/task_complete.h"

namespace game {
// Component types of missions/.
void RegisterMissionsTypes() {
  engine::TypeOf<TaskComplete>();
  engine::TypeOf<Parachute>();
  engine::TypeOf<HeliWork>();
  engine::TypeOf<CutScene>();
  engine::TypeOf<ColCheck>();
  engine::TypeOf<BackDoor>();
}
}  // namespace game
