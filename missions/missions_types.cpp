#include "missions/missions_types.h"

#include "engine/core/type_registry.h"
#include "missions/back_door.h"
#include "missions/col_check.h"
#include "missions/cut_scene.h"
#include "missions/enemy_work.h"
#include "missions/gun_pick.h"
#include "missions/heli_work.h"
#include "missions/level_manager.h"
#include "missions/mission_trigger.h"
#include "missions/parachute.h"
#include "missions/pose_report.h"
#include "missions/task_complete.h"
#include "missions/wave_count.h"

namespace game {
// Component types of missions/.
void RegisterMissionsTypes() {
  engine::TypeOf<TaskComplete>();
  engine::TypeOf<Parachute>();
  engine::TypeOf<HeliWork>();
  engine::TypeOf<CutScene>();
  engine::TypeOf<ColCheck>();
  engine::TypeOf<BackDoor>();
  engine::TypeOf<GunPick>();
  engine::TypeOf<LevelManager>();
  engine::TypeOf<EnemyWork>();
  engine::TypeOf<WaveCount>();
  engine::TypeOf<MissionTrigger>();
  engine::TypeOf<PoseReport>();
}
}  // namespace game
