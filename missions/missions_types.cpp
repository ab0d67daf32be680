#include "missions/missions_types.h"

namespace game {
// Component types of missions/.
void RegisterMissionsTypes() {}
}  // namespace game
