#include "missions/missions_types.h"

#include "engine/core/type_registry.h"
#include "missions/task_complete.h"

namespace game {
// Component types of missions/.
void RegisterMissionsTypes() { engine::TypeOf<TaskComplete>(); }
}  // namespace game
