#include "world/world_types.h"

namespace game {
// Component types of world/.
void RegisterWorldTypes() {}
}  // namespace game
